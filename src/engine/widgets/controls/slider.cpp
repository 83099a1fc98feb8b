/*
 * Turns a pointer position into a fraction of the track, then into a value, and shows that value
 * by moving the anchors of fill and knob. All changes of value pass through SetValueWithoutNotify.
 */
#include "engine/widgets/controls/slider.h"

namespace Engine {

void Slider::SetValue(float value) {
    const float before = _value;
    SetValueWithoutNotify(value);
    // A whole-number slider at 3 that is asked for 3.2 stays silent.
    if (_value == before) return;
    _onValueChanged(_value);
    ValueChanged(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    // Rounds before clamping, so the result stays within fractional limits.
    _value = std::isnan(value) ? _min : Clamp(_isWhole ? Round(value) : value, _min, _max);
    ShowValue();
}

void Slider::SetRange(float min, float max) {
    // Both limits change before the value is clamped, so going from 0..1 to 5..10 never clamps
    // against 5..1.
    _min = min;
    _max = max;
    SetValue(_value);
}

void Slider::OnPointerDown(const PointerEvent& pointer) {
    Control::OnPointerDown(pointer);
    OnDrag(pointer);
}

void Slider::OnDrag(const PointerEvent& pointer) {
    if (!CanInteract()) return;
    // The knob's anchors are fractions of its parent, so the pointer is measured there.
    const RectTransform& track = _knob ? RectTransform::Of(*_knob->GetNode().Parent()) : GetRect();
    const Rect& span = track.LocalRect();
    SetNormalizedValue(InverseLerp(span.x, span.Max().x, track.ScreenToLocal(pointer.Position).x));
}

void Slider::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("Value", _value);
    fields("Min", _min);
    fields("Max", _max);
    fields("Whole", _isWhole);
    fields("Fill", _fill);
    fields("Knob", _knob);
    fields("OnValueChanged", _onValueChanged);
}

void Slider::OnEnable() {
    Control::OnEnable();
    ShowValue();
}

void Slider::ShowValue() {
    const float x = NormalizedValue();
    if (_fill) _fill->SetAnchors({0, _fill->AnchorMin().y}, {x, _fill->AnchorMax().y});
    if (_knob) _knob->SetAnchors({x, _knob->AnchorMin().y}, {x, _knob->AnchorMax().y});
}

} // namespace Engine

// A value along a horizontal track. One that is not interactable serves as a progress bar.
#pragma once

#include "engine/widgets/controls/control.h"

namespace Engine {

// Holds a value between two limits and converts it to and from a fraction of the range. The
// pointer and SetNormalizedValue both end in SetValue, which notifies listeners only of a real
// change.
class Slider : public Control, public IDragHandler {
public:
    Slider() : Control(false) {}

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // In a range from 10 to 20, a value of 15 gives 0.5.
    float NormalizedValue() const { return InverseLerp(_min, _max, _value); }
    void SetNormalizedValue(float fraction) { SetValue(Lerp(_min, _max, fraction)); }
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    // Can raise ValueChanged, when the new limit pushes the value along.
    void SetMinValue(float min) { SetRange(min, _max); }
    void SetMaxValue(float max) { SetRange(_min, max); }
    void SetRange(float min, float max);

    void OnPointerDown(const PointerEvent& pointer) override;
    // Takes drags in every direction, even though only the horizontal position counts.
    bool AcceptsDrag(const PointerEvent&) const override { return CanInteract(); }
    void OnDrag(const PointerEvent& pointer) override;
    void Shade(Shading&) const override {}
    void Describe(Fields& fields) override;

    Signal<float> ValueChanged;

protected:
    void OnEnable() override;

private:
    void ShowValue();

    float _value = 0;
    float _min = 0;
    float _max = 1;
    // Rounds values to whole numbers before they are clamped.
    bool _isWhole = false;
    Handle<RectTransform> _fill;
    Handle<RectTransform> _knob;
    BoundCalls _onValueChanged;
};

} // namespace Engine

/*
 * Fades a graphic between two colours, one fade at a time: a new fade first kills the one before
 * it.
 */
#include "screens/widgets/pointer_down_feedback.h"

#include "engine/data/codec.h"
#include "engine/widgets/widget_tweens.h"

namespace Source {

void PointerDownFeedback::ColorBlock::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, NormalColor, SelectedColor, FadeDuration);
}

void PointerDownFeedback::Describe(Fields& fields) {
    fields.Optional("_targetGraphic", _targetGraphic);
    fields("_colors", _colors);
    fields.Handler("Select", &PointerDownFeedback::Select);
    fields.Handler("Deselect", &PointerDownFeedback::Deselect);
}

void PointerDownFeedback::OnLoaded() {
    if (!_targetGraphic) _targetGraphic = GetNode().GetComponent<Graphic>();
}

// A widget that was hidden while pressed would come back tinted or halfway through a fade, so the
// normal colour is put back at once, without a tween.
void PointerDownFeedback::OnEnable() {
    _fade.Kill();
    if (_targetGraphic) _targetGraphic->SetColor(_colors.NormalColor);
}

void PointerDownFeedback::FadeTo(Color color) {
    _fade.Kill();
    if (_targetGraphic)
        _fade = Tweens::Tint(_targetGraphic, color, _colors.FadeDuration).SetUnscaled();
}

} // namespace Source

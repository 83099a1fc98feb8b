/*
 * Plays a scale pulse on two axes for each click while the component is enabled. Loading fills in
 * the button and target that were left empty, and enabling and disabling add and remove the click
 * handler.
 */
#include "ui/animations/button_pump_on_click.h"

#include "engine/tween/node_tweens.h"
#include "engine/widgets/controls/button.h"

namespace Source::UI {

void ButtonPumpOnClick::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _button, Target, Curves, Duration);
}

void ButtonPumpOnClick::OnLoaded() {
    if (!_button) _button = GetNode().GetComponentBelow<Button>(Inactive::Include);
    if (!Target) Target = _button ? &_button->GetNode() : &GetNode();
}

void ButtonPumpOnClick::OnEnable() { _button->Clicked.Add(this, &ButtonPumpOnClick::Pump); }

void ButtonPumpOnClick::OnDisable() {
    _sequence.Kill(true);
    if (_button) _button->Clicked.RemoveAllOf(this);
}

void ButtonPumpOnClick::Pump() {
    // Completed, not just stopped: a pulse cut off midway would leave its added scale behind, and
    // quick clicks would pile it up.
    _sequence.Kill(true);
    _sequence = Tweens::Sequence(this)
                    .Join(Tweens::ScaleBy(Target, Vec3::Right(), Duration).SetEase(Curves.X))
                    .Join(Tweens::ScaleBy(Target, Vec3::Up(), Duration).SetEase(Curves.Y));
}

} // namespace Source::UI

/*
 * Relays pointer events to calls bound in a template, and then, for down, up and click, to a
 * signal that passes the event along.
 */
#include "engine/widgets/input/pointer_trigger.h"

namespace Engine {

void PointerTrigger::OnPointerDown(const PointerEvent& pointer) {
    _onDown();
    Pressed(pointer);
}

void PointerTrigger::OnPointerUp(const PointerEvent& pointer) {
    _onUp();
    Released(pointer);
}

void PointerTrigger::OnPointerClick(const PointerEvent& pointer) {
    _onClick();
    Clicked(pointer);
}

// Enter and exit have no signal, so only bound calls hear them.
void PointerTrigger::OnPointerEnter(const PointerEvent&) { _onEnter(); }

void PointerTrigger::OnPointerExit(const PointerEvent&) { _onExit(); }

void PointerTrigger::Describe(Fields& fields) {
    fields("OnDown", _onDown);
    fields("OnUp", _onUp);
    fields("OnClick", _onClick);
    fields("OnEnter", _onEnter);
    fields("OnExit", _onExit);
}

} // namespace Engine

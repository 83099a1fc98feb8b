/*
 * Pointer clicks must pass `CanInteract` before they reach `Click`, while code that calls `Click`
 * directly skips that check.
 */
#include "engine/widgets/controls/button.h"

namespace Engine {

void Button::Click() {
    _onClick();
    Clicked();
}

void Button::OnPointerClick(const PointerEvent&) {
    if (CanInteract()) Click();
}

void Button::Describe(Fields& fields) {
    Control::Describe(fields);
    fields("OnClick", _onClick);
}

} // namespace Engine

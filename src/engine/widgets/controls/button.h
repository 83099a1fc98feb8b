// A control that is clicked.
#pragma once

#include "engine/widgets/controls/control.h"

namespace Engine {

class Button : public Control, public IPointerClickHandler {
public:
    Button() : Control(true) {}

    // Runs the template's "OnClick" and then `Clicked`, whatever the button's state.
    void Click();

    void OnPointerClick(const PointerEvent& pointer) override;
    void Describe(Fields& fields) override;

    Signal<> Clicked;

private:
    BoundCalls _onClick;
};

} // namespace Engine

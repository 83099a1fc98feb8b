// The HUD's button that shows the player the pinata. The group of offer buttons shows and hides it.
#pragma once

#include "ui/elements/ui_element.h"

namespace Source {

class PinataButton : public UIElement {
public:
    void Describe(Fields& fields) override;
    // Eases the map camera to the pinata of the loaded location.
    void FocusOnPinata();
};

} // namespace Source

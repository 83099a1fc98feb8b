// The HUD's button that shows the player the pinata.
#pragma once

#include "ui/elements/ui_element.h"

namespace Source {

class PinataButton : public UIElement {
public:
    void Describe(Fields& fields) override;
    // Eases the map camera to the pinata of the loaded location.
    void FocusOnPinata();

private:
    void OnInit() override;
    void OnDestroy() override;
};

} // namespace Source

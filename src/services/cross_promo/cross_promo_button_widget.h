// The HUD's button for the promotion of another game.
#pragma once

#include "ui/elements/ui_element.h"

namespace Source {

// TODO(services): the button, and its place in Popups/IngameHud.json
class CrossPromoButtonWidget : public UIElement {};

} // namespace Source

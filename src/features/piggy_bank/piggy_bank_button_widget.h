// The piggy bank's button on the HUD.
#pragma once

#include "ui/elements/ui_element.h"

namespace Source {

// TODO(features): the button, and its place in Popups/IngameHud.json
class PiggyBankButtonWidget : public UIElement {};

} // namespace Source

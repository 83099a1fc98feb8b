// The HUD's buttons for the shop, the bundles, the offers and the managers.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Source {

// TODO(shop): the buttons, and their place in Popups/IngameHud.json
class MarketingButtonGroup : public Component {
public:
    void UpdateStateManagerObjects() {}
};

} // namespace Source

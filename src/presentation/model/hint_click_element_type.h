// The controls at which a click hint can point, and the request to lead the player to one.
#pragma once

#include "core/events/event_base.h"

namespace Source {

ENGINE_ENUM(HintClickElementType, Disabled = -1, None, BuyUpgrade, BuyRoom, BuyService,
            HireEmployee, NotEnoughMagic, MultiUpgradesToggle, QuestButton);

// Opens a building's menu, unless the id is empty, and points at a control.
struct EventRequestShowHintOnBuildingUpgrade : EventBase {
    std::string BuildingId;
    std::string UpgradeId;
    bool ShowHirePanel = false;
    HintClickElementType HintElementType = HintClickElementType::None;
    std::string HintElementPostfix;
};

} // namespace Source

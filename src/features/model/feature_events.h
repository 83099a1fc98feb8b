// Facts and requests about the inventory, the extra coins and the pinata.
#pragma once

#include "core/events/event_base.h"
#include "features/model/game_pass_type.h"

namespace Source {

struct InventoryItem;

struct EventInventoryItemAdded : EventBase {};

struct EventUseInventoryItem : EventBase {
    Shared<InventoryItem> Item;
    int Amount = 0;
};

struct EventExtraCoinsClaimed : EventBase {
    int SpawnPositionIndex = 0;
};

struct EventPinataClick : EventBase {};

struct EventPinataHitApply : EventBase {};

// The piggy bank's product was bought.
struct EventPiggyBankRewarded : EventBase {};

// The paid track of a season pass was bought.
struct EventBoughtGamePass : EventBase {
    GamePassType Type{};
};

} // namespace Source

// Facts and requests about the inventory, the extra coins, the pinata and the room chests.
#pragma once

#include "core/events/event_base.h"
#include "features/model/game_pass_type.h"

namespace Source {

struct CardChestData;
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

// The player tapped the room chest of that building.
struct EventRoomChestClicked : EventBase {
    std::string RoomChestId;
};

// A room chest was bought: the card chest in it opens, as a paid one.
struct EventRoomChestPurchased : EventBase {
    Shared<CardChestData> ChestData;
};

// The piggy bank's product was bought.
struct EventPiggyBankRewarded : EventBase {};

// The paid track of a season pass was bought.
struct EventBoughtGamePass : EventBase {
    GamePassType Type{};
};

} // namespace Source

// Facts and requests about the inventory, the extra coins, the pinata and the room chests.
#pragma once

#include "core/events/event_base.h"
#include "features/model/game_pass_type.h"
#include "features/model/piggy_bank_open_source.h"

namespace Source {

struct CardChestData;
struct InventoryItem;
class PiggyBankSceneView;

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

struct EventShowPiggyBank : EventBase {
    PiggyBankOpenSource OpenSource = PiggyBankOpenSource::openByUser;
    // The notification was tapped: windows that the back key closes go first.
    bool IsNotificationClicked = false;
};

struct EventHidePiggyBank : EventBase {
    bool NeedOpenInventory = false;
};

struct EventRequestClaimPiggyBankReward : EventBase {};

// The bank's scene announces its view while it is loaded.
struct EventRegisterPiggyBankScene : EventBase {
    bool IsRegistering = false;
    Handle<PiggyBankSceneView> SceneView;
};

// Coins went into the bank.
struct EventPiggyBankFillIn : EventBase {
    bool IsFilledToMax = false;
};

// The paid track of a season pass was bought.
struct EventBoughtGamePass : EventBase {
    GamePassType Type{};
};

} // namespace Source

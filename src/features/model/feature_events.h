// Facts and requests about the inventory, the extra coins and the pinata.
#pragma once

#include "core/events/event_base.h"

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

} // namespace Source

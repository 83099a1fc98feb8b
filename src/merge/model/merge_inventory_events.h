// The merge inventory's records: the window's argument and its events.
#pragma once

#include "core/events/event_base.h"

namespace Source {

struct MergeInventoryItem;
class MergeInventoryDraggableItem;

struct MergeInventoryWindowArgs {
    // The board's saved list itself.
    Shared<List<Shared<MergeInventoryItem>>> MergeInventoryItems;
    int MaxInventorySlotsAmount = 0;
    // Open slots.
    int UnlockInventorySlotAmount = 0;
    // Slots open from the start.
    int MinUnlockSlotAmount = 0;
    // The gem price of each slot beyond the first ones, in order.
    List<int> SlotsCost;
};

// A stored piece was tapped. View bus.
struct EventUseMergeInventoryItem : EventBase {
    Shared<MergeInventoryItem> Item;
    Handle<MergeInventoryDraggableItem> InventoryItem;
};

// The player confirmed buying one more slot. View bus.
struct EventPurchaseExtraSlot : EventBase {};

// Service bus.
struct EventOnUpdateMergeInventory : EventBase {
    int InventoryItemsAmount = 0;
    int InventorySlotsAmount = 0;
};

} // namespace Source

// The merge inventory: a few slots beside the board where the player keeps pieces to make room,
// and taps them to put them back on a free cell. Extra slots are bought with gems; the number of
// open slots is kept in the player's progress, so it outlasts the merge event.
#pragma once

#include "core/services/service.h"
#include "merge/model/merge_economy.h"
#include "ui/model/popup_type.h"

namespace Source {

class MergeElement;
struct MergeInventoryItem;
struct EventUseMergeInventoryItem;

class MergeInventoryService : public Service {
public:
    void Init() override;

    // Called when a merge event binds the board.
    void InitService(const MergeEconomy& economy);
    bool IsFullInventory() const;
    // False when full; otherwise as `AddItem`.
    bool TryAddItemToInventory(const Shared<MergeElement>& element);
    // Refuses nothing, chests, empty cells and bubbles. Leaves the piece on the board: the
    // caller takes it off.
    bool AddItem(const Shared<MergeElement>& element);
    void RemoveItem(const Shared<MergeInventoryItem>& item);
    const List<int>& GetExtraSlotsCost() const { return _slotCosts; }
    void ShowPopup(PopupType popupType);
    // Redraws the window, the board's counter and the hints.
    void RefreshPopup();
    void UpdateInventoryCounter();

    int MaxSlots() const { return _maxSlots; }
    int StartSlots() const { return _startSlots; }
    int OpenSlots() const { return _openSlots; }
    // Empty before a board is bound.
    List<Shared<MergeInventoryItem>>* Items() const;

private:
    void OnUseItem(const EventUseMergeInventoryItem& e);
    void OnPurchaseExtraSlot();

    int _maxSlots = 0;
    int _startSlots = 0;
    int _openSlots = 0;
    List<int> _slotCosts;
};

} // namespace Source

/*
 * Lays the kept items out as tiles over a grid of slots and rebuilds that grid from scratch at
 * each refresh. `RefreshContent` clears the old grid, adds the slots, then snaps one tile per item
 * into them, so the slots must exist before the first tile. Hiding the window leaves the grid
 * standing, which lets `OnHide` reach the items through their tiles and mark them as seen.
 */
#include "features/inventory/inventory_window.h"

#include "core/pools/object_pool_extensions.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/rect_transform.h"
#include "features/inventory/inventory_draggable_item.h"
#include "features/inventory/inventory_slot.h"
#include "features/model/inventory_item.h"
#include "ui/badges/ui_notification_service.h"

namespace Source {
namespace {

constexpr int SlotsPerRow = 4;
constexpr float SlotRowHeight = 215;

} // namespace

void InventoryWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _closeButton, _inventorySlotPref, _slotsParent, _contentRect,
                    _sfxOpen, _sfxClose);
}

void InventoryWindow::OnShow(const PopupArgument& args) {
    using Items = List<Shared<InventoryItem>>;
    AbstractPopupBase::OnShow(args);
    // With no argument, an empty list stands in and the player sees a grid of empty slots.
    RefreshContent(*args.Or<Shared<Items>>(Make<Items>()));
    SwitchSounds(true);
}

void InventoryWindow::OnHide() {
    AbstractPopupBase::OnHide();
    SwitchSounds(false);
    for (const auto& tile : _containers) {
        // A tile disappears along with its item, so a handle here may be empty.
        if (tile) tile->GetInventoryItem()->SetIsNewItem(false);
    }
    UINotificationService::SetNotificationStatus(UINotificationType::NewInventoryItem, false);
}

void InventoryWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &InventoryWindow::HandleCloseButton});
}

void InventoryWindow::RefreshContent(List<Shared<InventoryItem>>& items) {
    ClearGrid();
    // Counted before items without a reward are dropped, so there can be spare slots but not too
    // few.
    const int slotCount = SlotCountFor(items.Count());
    for (int i = 0; i < slotCount; ++i) AddSlot();
    items.RemoveAll([](const auto& item) { return !item->FirstReward(); });
    for (const Shared<InventoryItem>& item : items) AddTile(item);
}

void InventoryWindow::ClearGrid() {
    // The member list is emptied before its tiles are released. Tiles go before slots, so boosters
    // are back in their pool by the time the slots are destroyed.
    for (const auto& tile : std::exchange(_containers, {})) {
        if (tile) tile->OnReturnToPool();
    }
    for (const auto& slot : std::exchange(_slots, {})) {
        slot->Drop();
        // It lasts until the end of the frame, and must not take a cell of the new grid meanwhile.
        slot->GetNode().SetActive(false);
        slot->GetNode().Destroy();
    }
}

// Whole rows, enough to fill the visible area and to hold every item.
int InventoryWindow::SlotCountFor(int itemCount) const {
    const int visible = ToInt(_contentRect->Height() / SlotRowHeight * SlotsPerRow);
    // Rounds up to whole rows. At a height of 860, 4 rows or 16 slots are visible; 18 items then
    // need (18 + 3) / 4 = 5 rows, so 20 slots.
    const int rows = (std::max(visible, itemCount) + SlotsPerRow - 1) / SlotsPerRow;
    return rows * SlotsPerRow;
}

void InventoryWindow::AddSlot() {
    const Handle<InventorySlot> slot = ObjectPoolExtensions::Spawn(_inventorySlotPref);
    slot->GetNode().SetParent(_slotsParent);
    slot->GetNode().SetLocalScale(Vec3::One());
    _slots.Add(slot);
}

void InventoryWindow::AddTile(const Shared<InventoryItem>& item) {
    const auto tile = InventoryDraggableItemFactory::CreateInventoryDraggableItem(item);
    tile->IsDraggable = false;
    // The result is used unchecked: there are at least as many slots as items, and each tile takes
    // one.
    SlotFor(*item)->Snap(tile);
    _containers.Add(tile);
}

Handle<InventorySlot> InventoryWindow::SlotFor(const InventoryItem& item) const {
    const int wanted = item.InventorySlotIndex;
    // The remembered cell may lie outside a smaller grid or be taken already. If two items both
    // want slot 2, the later one gets the first empty slot.
    if (_slots.HasIndex(wanted) && _slots[wanted]->IsEmpty()) return _slots[wanted];
    return _slots.FirstOrDefault([](const auto& slot) { return slot->IsEmpty(); });
}

void InventoryWindow::SwitchSounds(bool isOpen) {
    _sfxOpen->SetActive(isOpen);
    _sfxClose->SetActive(!isOpen);
}

} // namespace Source

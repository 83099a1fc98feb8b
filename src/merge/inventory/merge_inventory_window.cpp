/*
 * Shows the stored pieces in a row of open and locked slots and offers the next locked one for
 * gems. OnShow keeps its own copy of the arguments, and RefreshContent rebuilds the row from them
 * and from the item list it is given. A purchase goes out as an event after a confirmation; the
 * service takes the gems and then calls UnlockSlot, which opens the slot without a rebuild.
 */
#include "merge/inventory/merge_inventory_window.h"

#include "core/events/buses.h"
#include "core/pools/object_pool_extensions.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "merge/inventory/merge_inventory_widgets.h"
#include "merge/model/merge_model.h"
#include "shop/widgets/ui_purchase_button.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void MergeInventoryWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _closeButton, _slotTemplate, _slotsContainer, _purchaseButton,
                    _purchaseHolder, _sfxOpen, _sfxClose);
}

void MergeInventoryWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _args = args.As<MergeInventoryWindowArgs>();
    if (_args->MergeInventoryItems) RefreshContent(*_args->MergeInventoryItems);
    SwitchSounds(true);
}

void MergeInventoryWindow::OnHide() {
    AbstractPopupBase::OnHide();
    SwitchSounds(false);
}

void MergeInventoryWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &MergeInventoryWindow::HandleCloseButton});
    MapButton(_purchaseButton->Button(), {this, &MergeInventoryWindow::AskToPurchaseSlot});
}

void MergeInventoryWindow::RefreshContent(List<Shared<MergeInventoryItem>>& items) {
    for (const auto& view : std::exchange(_itemViews, {})) {
        // A view whose item was disposed has already destroyed itself, so its handle may be empty
        // by now.
        if (view) view->OnReturnToPool();
    }
    for (const auto& slot : std::exchange(_slots, {})) {
        slot->Drop();
        // It lasts until the end of the frame, and must not take a place in the new row.
        slot->GetNode().SetActive(false);
        slot->GetNode().Destroy();
    }
    if (!_args) return;

    AddSlots();
    const Handle<Node>& original = Get::Settings().Prefabs->Gameplay.MergeInventoryDraggableItem;
    for (const Shared<MergeInventoryItem>& item : items) {
        if (!item->MergeElement) continue;
        const Handle<MergeInventorySlot> slot = GetSlot(*item);
        // With more items than open slots, the surplus stays in the list but gets no view.
        if (!slot) continue;
        const auto view =
            ObjectPoolExtensions::Spawn(original->GetComponent<MergeInventoryDraggableItem>());
        view->SetInventoryItem(item);
        view->IsDraggable = false;
        slot->Snap(view);
        _itemViews.Add(view);
    }
    // Done after the loop, since that walks this same list. The change reaches the caller's list,
    // which is the board model's own when the service calls.
    items.RemoveAll([](const auto& item) { return !item->MergeElement; });
    UpdateView();
}

void MergeInventoryWindow::AddSlots() {
    for (int i = 0; i < _args->MaxInventorySlotsAmount; ++i) {
        const Handle<MergeInventorySlot> slot = ObjectPoolExtensions::Spawn(_slotTemplate);
        slot->GetNode().SetParent(_slotsContainer);
        slot->GetNode().SetLocalScale(Vec3::One());
        // With 8 slots at most and 5 unlocked, 0 to 4 are open and 5 to 7 locked.
        slot->SetLocked(i >= _args->UnlockInventorySlotAmount);
        _slots.Add(slot);
    }
}

Handle<MergeInventorySlot> MergeInventoryWindow::GetSlot(const MergeInventoryItem& item) const {
    const auto isFree = [](const Handle<MergeInventorySlot>& slot) {
        return slot->IsEmpty() && !slot->IsLocked();
    };
    const int wanted = item.InventorySlotIndex;
    // The remembered slot wins if it is open and still free. Otherwise the first free one is
    // taken, so an item early in the list can displace a later one.
    if (_slots.HasIndex(wanted) && isFree(_slots[wanted])) return _slots[wanted];
    return _slots.FirstOrDefault(isFree);
}

void MergeInventoryWindow::UpdateView() {
    int open = 0;
    for (const auto& slot : _slots) open += slot->IsLocked() ? 0 : 1;
    // The index of the next cost, counted as the service counts it: 7 open slots with a minimum of
    // 5 give 2, the third cost. The offer hides once every slot is open or the costs run out.
    const int k = open - _args->MinUnlockSlotAmount;
    const bool canBuy = k >= 0 && k < _args->MaxInventorySlotsAmount - _args->MinUnlockSlotAmount &&
                        _args->SlotsCost.HasIndex(k);
    _purchaseHolder->SetActive(canBuy);
    if (canBuy) _purchaseButton->Set(CurrencyType::Hard, static_cast<float>(_args->SlotsCost[k]));
}

bool MergeInventoryWindow::IsPurchaseShown() const { return _purchaseHolder->IsActiveSelf(); }

void MergeInventoryWindow::UnlockSlot() {
    if (!_args) return;
    // The count doubles as the index of the first locked slot: with 5 open, index 5 is the sixth.
    // So the slot is unlocked before the count goes up.
    if (_slots.HasIndex(_args->UnlockInventorySlotAmount))
        _slots[_args->UnlockInventorySlotAmount]->SetLocked(false);
    ++_args->UnlockInventorySlotAmount;
    UpdateView();
}

void MergeInventoryWindow::AskToPurchaseSlot() {
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{
            .Title = Lang::Get("merge_purchase_slot_popup_title", ESheet::Merge),
            .Description = Lang::Get("merge_purchase_slot_popup_description", ESheet::Merge),
            .YesButtonText = Lang::Get("Button.Yes.Upper", ESheet::Interface),
            .NoButtonText = Lang::Get("Button.No.Upper", ESheet::Interface),
            .ConfirmAction = {this, [] { ViewEventBus::Publish(EventPurchaseExtraSlot{}); }},
            .CatType = UI::CatType::GemsCat});
}

void MergeInventoryWindow::SwitchSounds(bool isOpen) {
    // One node is active at a time, so each switch also turns the other off.
    _sfxOpen->SetActive(isOpen);
    _sfxClose->SetActive(!isOpen);
}

} // namespace Source

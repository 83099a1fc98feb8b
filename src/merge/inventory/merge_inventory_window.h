// The merge inventory's window: its slots, the stored pieces in them, and the offer of one more
// slot for gems.
#pragma once

#include "merge/model/merge_inventory_events.h"
#include "ui/windows/abstract_popup_base.h"

namespace Source {

class MergeInventoryDraggableItem;
class MergeInventorySlot;
class UIPurchaseButton;

class MergeInventoryWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::MergeInventoryWindow; }
    bool IsBackButtonAvailable() const override { return true; }

    // Builds the slots and views anew; items without a piece leave the list. A window never
    // shown only empties itself.
    void RefreshContent(List<Shared<MergeInventoryItem>>& items);
    // Opens the next locked slot.
    void UnlockSlot();

    const List<Handle<MergeInventorySlot>>& Slots() const { return _slots; }
    const List<Handle<MergeInventoryDraggableItem>>& ItemViews() const { return _itemViews; }
    bool IsPurchaseShown() const;

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

    void AddSlots();
    Handle<MergeInventorySlot> GetSlot(const MergeInventoryItem& item) const;
    void UpdateView();
    void AskToPurchaseSlot();
    void SwitchSounds(bool isOpen);

    Handle<Button> _closeButton;
    Handle<MergeInventorySlot> _slotTemplate;
    Handle<Node> _slotsContainer;
    Handle<UIPurchaseButton> _purchaseButton;
    Handle<Node> _purchaseHolder;
    Handle<Node> _sfxOpen, _sfxClose;

    std::optional<MergeInventoryWindowArgs> _args;
    List<Handle<MergeInventorySlot>> _slots;
    List<Handle<MergeInventoryDraggableItem>> _itemViews;
};

} // namespace Source

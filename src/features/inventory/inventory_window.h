// Shows the kept items as tiles in a grid of slots. Its argument is the save's own list, as
// `Shared<List<Shared<InventoryItem>>>`.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class RectTransform;
}

namespace Source {

class InventoryDraggableItem;
struct InventoryItem;
class InventorySlot;

class InventoryWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::InventoryWindow; }
    bool IsBackButtonAvailable() const override { return true; }

    // Builds the grid anew, also while hidden. Items without a reward are taken out of the list.
    void RefreshContent(List<Shared<InventoryItem>>& items);

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

    void ClearGrid();
    int SlotCountFor(int itemCount) const;
    void AddSlot();
    void AddTile(const Shared<InventoryItem>& item);
    Handle<InventorySlot> SlotFor(const InventoryItem& item) const;
    void SwitchSounds(bool isOpen);

    Handle<Button> _closeButton;
    Handle<InventorySlot> _inventorySlotPref;
    Handle<Node> _slotsParent;
    Handle<RectTransform> _contentRect;
    Handle<Node> _sfxOpen, _sfxClose;

    List<Handle<InventoryDraggableItem>> _containers;
    List<Handle<InventorySlot>> _slots;
};

} // namespace Source

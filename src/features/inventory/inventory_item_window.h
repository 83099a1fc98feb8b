// Tells what one item of the inventory is, and lets the player use an amount of it. Its argument is
// a `Shared<InventoryItem>`.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source {

class InventoryDraggableItem;
struct InventoryItem;
class InventorySlot;
class SelectAmountBarController;

class InventoryItemWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::InventoryItemWindow; }
    bool IsBackButtonAvailable() const override { return true; }

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

    void ShowTile(const Shared<InventoryItem>& item);
    void ReleaseTile();
    void OnUsePressed();
    bool TryAskForConfirmation();
    void Use();

    Handle<InventorySlot> _inventorySlot;
    Handle<Text> _popupTitleText, _contentText;
    Handle<Button> _closeButton, _useButton;
    Handle<SelectAmountBarController> _selectAmountBar;

    Handle<InventoryDraggableItem> _container;
};

} // namespace Source

// Offers to finish the opening merge chest at once for gems; it closes by itself once the chest
// is open.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Source {

class MergeChest;
class UIPurchaseButton;

class MergeChestWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::MergeChestWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }
    const Shared<MergeChest>& Chest() const { return _chest; }

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;
    void Refresh();
    void SpeedUp();
    void Unhook();

    Handle<Button> _closeButton;
    Handle<UIPurchaseButton> _purchaseButton;
    Shared<MergeChest> _chest;
};

} // namespace Source

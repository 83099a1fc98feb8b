// Sells missing coins for gems. The player picks the gems; paying is up to the opener's callback.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source {

class SelectAmountBarController;
class UIPurchaseButton;

class NotEnoughCoinsPopup : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::NotEnoughCoinsPopup; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

private:
    void ShowOffer(int gems);
    void Confirm();

    Handle<Button> _closeButton;
    Handle<UIPurchaseButton> _confirmButton;
    Handle<SelectAmountBarController> _amountSelector;
    Handle<Text> _coinsText;
    Action<int, int> _confirmCallback;
};

} // namespace Source

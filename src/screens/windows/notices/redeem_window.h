// Takes a gift code and opens the store's page for it.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class TextField;
}

namespace Source {

class RedeemWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::RedeemWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    // Codes are redeemed in the store's page, which this deployment may not have.
    static bool CanRedeem();

private:
    void MapButtonClickCallbacks() override;
    void Redeem();

    Handle<TextField> _redeemCodeField;
    Handle<Button> _redeemButton, _cancelButton;
};

} // namespace Source

// Shows the promoted game; its install button sends the player to that game's store page.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Source {

class CrossPromoWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::CrossPromoWindow; }
    bool IsBackButtonAvailable() const override { return true; }

protected:
    void MapButtonClickCallbacks() override;

private:
    void Install();

    Handle<Button> _closeButton;
    Handle<Button> _installButton;
};

} // namespace Source

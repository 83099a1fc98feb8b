// Asks before a building's supervisor is replaced by another.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Source {

class Card;
class CardItemWidget;

class SwapSupervisorsPopup : public AbstractPopupBase {
public:
    // Any of the three may be missing: a null card is skipped in drawing, and without an action a
    // yes only hides the popup.
    struct Args {
        Shared<Card> OldSupervisor;
        Shared<Card> NewSupervisor;
        Action<> OnConfirm;
    };

    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::SwapSupervisorsPopup; }
    bool IsBackButtonAvailable() const override { return true; }

private:
    void OnShow(const PopupArgument& args) override;
    void MapButtonClickCallbacks() override;
    void Confirm();

    Handle<CardItemWidget> _oldSupervisor, _newSupervisor;
    Handle<Button> _noButton, _yesButton;

    // Stored by OnShow and kept until the next showing, except for the action, which Confirm takes
    // out.
    Args _args;
};

} // namespace Source

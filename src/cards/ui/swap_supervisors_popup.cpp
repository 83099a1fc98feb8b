/*
 * Shows the current and the proposed supervisor as two cards and runs the caller's action on a
 * yes. OnShow stores the arguments that Confirm later reads, and a no goes to the inherited close
 * handler, which leaves the action unrun.
 */
#include "cards/ui/swap_supervisors_popup.h"

#include "cards/card.h"
#include "cards/ui/card_item_widget.h"

namespace Source {

void SwapSupervisorsPopup::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _oldSupervisor, _newSupervisor, _noButton, _yesButton);
}

void SwapSupervisorsPopup::OnShow(const PopupArgument& args) {
    _args = args.Or<Args>({});
    AbstractPopupBase::OnShow(args);
    const auto show = [](const Handle<CardItemWidget>& widget, const Shared<Card>& card) {
        // Opened even when there is no card, in which case the widget gets no new origin.
        widget->Open(true);
        if (card)
            widget->SetOrigin(card->GetPetViewOrigin(), CardCollectionWindowState::Supervisor,
                              false);
    };
    show(_newSupervisor, _args.NewSupervisor);
    show(_oldSupervisor, _args.OldSupervisor);
}

void SwapSupervisorsPopup::MapButtonClickCallbacks() {
    MapButton(_noButton, {this, &SwapSupervisorsPopup::HandleCloseButton});
    MapButton(_yesButton, {this, &SwapSupervisorsPopup::Confirm});
}

void SwapSupervisorsPopup::Confirm() {
    // Moved out before the call, so pressing yes again cannot run it twice.
    const Action<> confirm = std::exchange(_args.OnConfirm, {});
    if (confirm) confirm();
    Hide();
}

} // namespace Source

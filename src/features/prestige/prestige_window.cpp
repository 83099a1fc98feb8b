/*
 * Fills the window from its arguments and turns its two buttons into one event,
 * EventTryUpPrestige, which tells the service whether to rank up or just leave the scene. Ranking
 * up asks for confirmation first; closing does not.
 */
#include "features/prestige/prestige_window.h"

#include "cards/model/card_bonus_type.h"
#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "engine/widgets/text.h"
#include "screens/rewards/reward_view.h"
#include "state/model/balance/prestige_economy.h"
#include "state/model/rewards/reward_data_entity.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void PrestigeWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _rankUp, _closeButton, _rankText, _prestigeBonusDescrText,
                    _rewardView);
}

void PrestigeWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _args = args.As<PrestigeWindowArgs>();
    // The origin holds the current rank, so a player at rank 2 sees 3.
    _rankText->SetText(Format("{0}", _args.PrestigeOrigin->PrestigeLevel + 1));
    // The key ends in the number of the enum value, so renumbering CardBonusType would pick
    // another text.
    Get::LocalizationUtils().SetLocalizeText(
        _prestigeBonusDescrText,
        {Format("Card_Bonus_{0}", static_cast<int>(CardBonusType::PrestigeCardBonus)),
         ESheet::Cards});
    // Pets are left out of the view only; the service still adds each reward in the array.
    for (const Shared<RewardDataEntity>& reward : _args.PrestigeData->Reward->GetArray()) {
        if (reward->GetRewardType() != RewardType::Pet) _rewardView->Set(*reward);
    }
}

void PrestigeWindow::MapButtonClickCallbacks() {
    MapButton(_rankUp, {this, &PrestigeWindow::OnRankUpPressed});
    MapButton(_closeButton, {this, &PrestigeWindow::HandleCloseButton});
}

void PrestigeWindow::OnRankUpPressed() {
    // The No button has no action here, so refusing leaves this window as it was.
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{
            .Title = Lang::Get("PrestigeConfirmation.Title", ESheet::Interface),
            .Description = Lang::Get("PrestigeConfirmation.Description", ESheet::Interface),
            .YesButtonText = Lang::Get("Button.Yes.Upper", ESheet::Interface),
            .NoButtonText = Lang::Get("Button.No.Upper", ESheet::Interface),
            .ConfirmAction = {this,
                              [this] {
                                  ViewEventBus::Publish(
                                      EventTryUpPrestige{.IsPrestigeUpConfirmed = true});
                                  Hide();
                              }},
            .CatType = CatType::StarCat,
            .Size = 645});
}

// Hiding alone would not be enough: the service unloads the scene and brings back the game camera
// and the HUD only on this event.
void PrestigeWindow::HandleCloseButton() {
    ViewEventBus::Publish(EventTryUpPrestige{.IsPrestigeUpConfirmed = false});
    Hide();
}

} // namespace Source

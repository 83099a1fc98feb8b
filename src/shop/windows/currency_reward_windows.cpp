/*
 * Shows an amount of currency with a line of text and a claim button. Both `OnShow` overrides go
 * through `Present`, which takes the reward and the text from the argument record and keeps the
 * reward in `_reward`. The button leads to the virtual `Claim`, which only hides the window unless
 * a subclass pays there.
 */
#include "shop/windows/currency_reward_windows.h"

#include "core/text/string_utils.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "shop/model/popup_args.h"
#include "shop/widgets/currency_reward_display_widget.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/wallet/claim_change_ids.h"

namespace Source {

void CurrencyRewardWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _rewardWidget, _description, _claimButton);
}

void CurrencyRewardWindow::MapButtonClickCallbacks() {
    MapButton(_claimButton, {this, &CurrencyRewardWindow::Claim});
}

template <class Data> void CurrencyRewardWindow::Present(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    const Data* data = args.TryAs<Data>();
    _reward = data ? data->RewardDataEntity : nullptr;
    // A record that carries no reward is refused like a missing one, so `data` is never null below
    // this check.
    if (!_reward) {
        Log::Error(StringUtils::AddColorTag("Incorrect data!", "FF0000"));
        return Hide();
    }
    _description->SetText(data->Description);
    _rewardWidget->Set(_reward->GetRewardType(), _reward->Amount());
}

void RefundCurrencyWindow::OnShow(const PopupArgument& args) { Present<RefundCurrencyData>(args); }

void ThankYouRewardWindow::OnShow(const PopupArgument& args) {
    const ThankYouRewardData* data = args.TryAs<ThankYouRewardData>();
    // Kept from the showing because `Claim` runs later, on the button, when the arguments are no
    // longer at hand.
    _claim = data ? data->Claim : "";
    Present<ThankYouRewardData>(args);
}

void ThankYouRewardWindow::Claim() {
    GrantCountedClaim("thanks/" + _claim, [&] {
        Get::Service<RewardArrayApplierService>()->ApplyReward(_reward, "ThankYouRewardWindow");
    });
    Hide();
}

} // namespace Source

/*
 * Offers coins for a number of gems that the player picks. `OnShow` turns the missing coins into a
 * starting number of gems and ties the selector to `ShowOffer`, which rewrites the coins and the
 * price on the button. `Confirm` passes the chosen gems and their coins to the opener's callback.
 */
#include "shop/windows/not_enough_coins_popup.h"

#include "core/text/string_utils.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "screens/widgets/select_amount_bar_controller.h"
#include "shop/model/popup_args.h"
#include "shop/widgets/ui_purchase_button.h"
#include "state/wallet/not_enough_currency_service.h"

namespace Source {
namespace {

int CoinsFor(int gems) { return Get::Service<NotEnoughCurrencyService>()->GetSCAmount(gems); }

} // namespace

void NotEnoughCoinsPopup::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _closeButton, _confirmButton, _amountSelector, _coinsText);
}

void NotEnoughCoinsPopup::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &NotEnoughCoinsPopup::HandleCloseButton});
    MapButton(_confirmButton->Button(), {this, &NotEnoughCoinsPopup::Confirm});
}

void NotEnoughCoinsPopup::OnShow(const PopupArgument& args) {
    const auto& request = args.As<NotEnoughPopupArgs>();
    AbstractPopupBase::OnShow(args);
    _confirmCallback = request.ConfirmCallback;
    const float gems = Get::Service<NotEnoughCurrencyService>()->GetHCPrice(request.SCAmount);
    // Rounded up, so that a price of 12.3 starts at 13 gems; 12 would fall short of the price.
    _amountSelector->Set(NotEnoughCurrencyService::MaxHCAmount, CeilToInt(gems), true, false);
    _amountSelector->Amount.AddListener(Showing(), [this](int amount) { ShowOffer(amount); }, true);
}

void NotEnoughCoinsPopup::OnHide() {
    AbstractPopupBase::OnHide();
    // Lets go of whatever the callback captured once the window is closed.
    _confirmCallback = nullptr;
}

void NotEnoughCoinsPopup::ShowOffer(int gems) {
    _coinsText->SetText(StringUtils::GetNumberWithCommas(CoinsFor(gems)));
    _confirmButton->Set(CurrencyType::Hard, static_cast<float>(gems));
}

void NotEnoughCoinsPopup::Confirm() {
    // A copy, because the callback may hide the window.
    const Action<int, int> confirm = _confirmCallback;
    // Read from the selector and converted by `CoinsFor`, as in `ShowOffer`, so both use the same
    // conversion.
    const int gems = _amountSelector->Amount;
    confirm(gems, CoinsFor(gems));
}

} // namespace Source

/*
 * Sends a player who lacks gems to the shop, and offers one who lacks coins a popup that sells
 * them for gems. A confirmed offer goes through the wallet's own question, and the coins are added
 * only in the callback of that payment. The exchange rate is a power curve whose two parameters
 * are read anew from each loaded location.
 */
#include "state/wallet/not_enough_currency_service.h"

#include "core/utilities/ui_shop_link_util.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "shop/model/popup_args.h"
#include "state/model/balance/location_economy.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/wallet/currency_system.h"
#include "ui/windows/popup_manager.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

// The gems spent and the coins gained carry this same tag, so both sides of the exchange can be
// matched.
constexpr const char* OfferTag = ResourceMechanicsNaming::Type_NotEnoughCoinsPopup;

double PriceParameter(const LocationEconomy& economy, std::string_view key) {
    const std::optional<double> value =
        ParseDouble(economy.GetLocationConstantValue(key).value_or(""));
    // Throws instead of falling back to a default, so a location without a usable rate is not
    // given an invented one.
    if (!value) throw FormatError(Format("The location constant '{0}' is no number", key));
    return *value;
}

} // namespace

void NotEnoughCurrencyService::Init() {
    Subscribe(&NotEnoughCurrencyService::OnLocationLoaded);
    Subscribe(&NotEnoughCurrencyService::OnNotEnoughCurrency);
    SubscribeOnView(&NotEnoughCurrencyService::OnNotEnoughCurrency);
}

float NotEnoughCurrencyService::GetHCPrice(int scAmount) const {
    // With A = 0.5 and B = 2, 100 coins cost 10 * 2 = 20 gems. The result is not rounded.
    return static_cast<float>(std::pow(scAmount, _paramA) * _paramB);
}

int NotEnoughCurrencyService::GetSCAmount(int hcPrice) const {
    // The inverse of `GetHCPrice`, rounded to whole coins: with the same numbers, 20 / 2 = 10, and
    // 10 ^ (1 / 0.5) = 100. It divides by both parameters, which are 0 until a location has
    // loaded.
    return ToInt(std::round(std::pow(hcPrice / _paramB, 1 / _paramA)));
}

void NotEnoughCurrencyService::OnLocationLoaded(const EventLocationLoaded& e) {
    // Held in a local until B has parsed too, so an exception leaves the former pair whole and
    // never mixes the rates of two locations.
    const double paramA = PriceParameter(*e.Economy, "NotEnoughCoinsParamA");
    _paramB = PriceParameter(*e.Economy, "NotEnoughCoinsParamB");
    _paramA = paramA;
}

void NotEnoughCurrencyService::OnNotEnoughCurrency(const EventRequestNotEnoughCurrency& e) {
    if (e.CurrencyType == CurrencyType::Hard)
        return UIShopLinkUtil::OpenShopGems("BuildingUpgrade");
    // The request is captured by value, because the popup calls back after this event's handling
    // is over.
    const auto confirm = [this, e](int gems, int coins) { OnOfferConfirmed(e, gems, coins); };
    PopupManager::Instance()
        ->GetPopupByType(PopupType::NotEnoughCoinsPopup)
        ->Show(
            NotEnoughPopupArgs{.SCAmount = e.CurrencyLacking, .ConfirmCallback = {this, confirm}});
}

void NotEnoughCurrencyService::OnOfferConfirmed(const EventRequestNotEnoughCurrency& request,
                                                int gems, int coins) {
    CurrencySystem& wallet = *Get::Service<CurrencySystem>();
    const auto cost = static_cast<float>(gems);
    // Checked before the wallet asks anything, so a player short of gems goes straight to the
    // shop.
    if (!wallet.IsEnoughCurrency(CurrencyType::Hard, cost))
        return UIShopLinkUtil::OpenShopGems("NotEnoughCoins");
    wallet.AskToSpendHardCurrency(
        cost, OfferTag, {this, [=, this] { OnGemsPaid(request, gems, coins); }}, {OfferTag});
}

void NotEnoughCurrencyService::OnGemsPaid(const EventRequestNotEnoughCurrency& request, int gems,
                                          int coins) {
    const Handle<IPopup> offer =
        PopupManager::Instance()->GetPopupByType(PopupType::NotEnoughCoinsPopup);
    // The offer may still be open behind the wallet's question.
    if (offer->IsShowed()) offer->Hide();
    Get::Service<CurrencySystem>()->ModifyCurrency(CurrencyType::Soft, static_cast<float>(coins),
                                                   OfferTag, {});
    Publish(EventViewRewardClaimEffect{.RewardDataEntity = Make<SoftCurrencyRewardEntity>(coins)});
    // The last figure is the gems paid relative to the price of the coins that were lacking: 40
    // gems paid where the shortage cost 20 gives 2.
    Get::Service<AnalyticsService>()->Events->NECPurchase(request.OpenFrom, request.Source, coins,
                                                          static_cast<float>(gems) /
                                                              GetHCPrice(request.CurrencyLacking));
}

} // namespace Source

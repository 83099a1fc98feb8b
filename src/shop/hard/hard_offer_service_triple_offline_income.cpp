/*
 * Answers the view's request in one pass: it checks that the multiplier is still available, takes
 * the gems, and adds the coins inside the purchase callback. Sound, claim effect and analytics
 * follow only after a successful purchase. For a last payout of 1000, the wallet gets 2000 more,
 * the effect shows 3000 and analytics records 2000.
 */
#include "shop/hard/hard_offer_service_triple_offline_income.h"

#include "core/settings/settings_linker.h"
#include "presentation/audio/audio_handler.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "shop/model/hard_offer_type.h"
#include "shop/model/shop_events.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/offline/offline_income_system.h"
#include "state/wallet/currency_system.h"

namespace Source::Hard {
namespace {

constexpr const char* OfferKey = "TripleIncomeOffer";

} // namespace

void HardOfferService_TripleOfflineIncome::Init() {
    _offlineIncomeSystem = Get::Service<OfflineIncomeSystem>();
    _currencySystem = Get::Service<CurrencySystem>();
    SubscribeOnView(&HardOfferService_TripleOfflineIncome::OnRequestOffer);
}

void HardOfferService_TripleOfflineIncome::OnRequestOffer(
    const EventRequestTripleOfflineIncomeOffer&) {
    // The purchase uses the multiplier up, so a repeated request for the same payout ends here.
    if (!_offlineIncomeSystem->IsBonusMultiplierAvailable()) return;
    const float price =
        static_cast<float>(Get::Settings()
                               .Economy->GetHardOffer(HardOfferType::TripleOfflineIncome)
                               .HardCurrencyPrice);
    const float result = Get::ViewVars().LastOfflineResult;
    // The callback reads `result` by reference, so it has to run before this method returns.
    const bool isBought = _currencySystem->TryBuyWithGems(price, OfferKey, {OfferKey}, [&] {
        _offlineIncomeSystem->ConsumeBonusMultiplier();
        _currencySystem->ModifyCurrency(CurrencyType::Soft, 2 * result, "Income",
                                        {"x3OfflineIncome"}, CoinsOperationType::Default,
                                        /*isLazyTrack=*/false);
    });
    if (!isBought) return;
    AudioHandler::Instance()->Play("sfx_ui_coinSpend");
    // The cast drops the fraction: a payout of 10.5 gives 31.5 and shows 31.
    Publish(EventViewRewardClaimEffect{
        .RewardDataEntity = Make<SoftCurrencyRewardEntity>(static_cast<int>(3 * result))});
    Get::Service<AnalyticsService>()->Events->CollectOfflineIncome("Tripe_Income", 2 * result);
}

} // namespace Source::Hard

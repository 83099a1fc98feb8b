/*
 * Keeps the earnings factor up to date by splitting notice from work: changes in offers,
 * subscriptions, location or campaign time only set a flag, and the next clock tick recomputes the
 * factor and publishes it if it differs. AverageEconomicsService recalculates on that event.
 */
#include "state/income/earnings_multiplier_service.h"

#include "presentation/model/view_common_vars.h"
#include "services/ads/ads_offer_service_vip_campaign.h"
#include "state/income/paid_offer_service.h"
#include "state/model/events/income_events.h"
#include "state/model/events/progress_events.h"
#include "world/clock/game_time_service.h"

namespace Source {

void EarningsMultiplierService::Init() {
    Subscribe<EventProgressLoaded>(&EarningsMultiplierService::OnProgressLoaded);
    const ViewCommonVars& vars = Get::ViewVars();
    vars.ActiveManagerOffers.AddListener(this, &EarningsMultiplierService::MarkStale, false);
    vars.SubscriptionViewOrigins.AddListener(this, &EarningsMultiplierService::MarkStale, false);
    vars.CurrentLocationType.AddListener(this, &EarningsMultiplierService::MarkStale, false);
}

// The clock ticks in every frame; what the factor is made of changes seldom, and tells when it
// does.
void EarningsMultiplierService::OnProgressLoaded() {
    MarkStale();
    auto& vip = Get::Service<AdsOfferService_VipCampaign>()->OnVipCampaignLeftTime;
    // Removing before adding keeps one subscription when progress is loaded again.
    vip.Remove(this, &EarningsMultiplierService::MarkStale);
    vip.Add(this, &EarningsMultiplierService::MarkStale);
    auto& tick = Get::Service<GameTimeService>()->OnGameTimeTick;
    tick.Remove(this, &EarningsMultiplierService::OnTick);
    tick.Add(this, &EarningsMultiplierService::OnTick);
}

void EarningsMultiplierService::OnTick() {
    // The flag is cleared before the work, so a change marked meanwhile is picked up by the next
    // tick.
    if (!std::exchange(_isStale, false)) return;
    const float vip = Get::Service<AdsOfferService_VipCampaign>()->CurrentExtraMultiplier();
    const float manager =
        Get::Service<PaidOfferService>()->DoubleProfitBonus(Get::ViewVars().CurrentLocationType);
    // Bonuses add up, they do not multiply: 0.5 and 1 give 2.5, not 3.
    const float previous = std::exchange(_multiplier, 1 + vip + manager);
    if (_multiplier != previous)
        Publish(EventEarningsMultiplierChanged{.OldValue = previous, .NewValue = _multiplier});
}

} // namespace Source

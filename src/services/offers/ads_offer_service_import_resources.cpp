/*
 * Offers a batch of one location's resource for a rewarded video, again and again while that
 * location is loaded. A game minute signal checks whether the real-time wait is over and opens the
 * offer; a view request then starts the video, whose callback pays out and closes it.
 * `_lastCheckTime` and `_nextCheckFrequency` together define the wait, and the view variables
 * mirror the availability and the amount.
 */
#include "services/offers/ads_offer_service_import_resources.h"

#include "core/settings/settings_linker.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "services/ads/ads_service.h"
#include "services/model/ads_events.h"
#include "services/offers/ads_offers.h"
#include "state/income/average_economics_service.h"
#include "state/wallet/resource_system.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/location_events.h"

namespace Source {

void AdsOfferService_ImportResources_Base::Init() {
    Subscribe(&AdsOfferService_ImportResources_Base::OnLocationLoaded);
    SubscribeOnView(&AdsOfferService_ImportResources_Base::OnRequest);
    SubscribeOnView<EventRequestSkipImportBeer>(&AdsOfferService_ImportResources_Base::OnSkip);
}

void AdsOfferService_ImportResources_Base::SetCanOffer(bool canOffer) {
    _canOffer = canOffer;
    // The amount is refreshed before the availability is published, so whoever reacts to the offer
    // finds the current one.
    CalculateAdsReward();
    PublishOfferAvailability(Get::ViewVars().ImportResourceOfferAvailable, canOffer);
}

// The view gets whole units while the fraction is kept for the payout: 37.5 is shown as 37 and
// adds 37.5.
void AdsOfferService_ImportResources_Base::SetCurrentAdsReward(float reward) {
    _currentAdsReward = reward;
    Get::ViewVars().ImportResourceOfferAmount.SetValue(static_cast<int>(reward));
}

bool AdsOfferService_ImportResources_Base::IsHere() const {
    return Get::ViewVars().CurrentLocationType.Value() == _locationType();
}

// A draw from 80 to 160 gives 80 to 159 seconds, and a draw of 100 becomes 400 when the store is
// over full. A store exactly at its capacity still waits the normal time.
void AdsOfferService_ImportResources_Base::DefineNextTimer() {
    const ResourceSystem& resources = *Get::Service<ResourceSystem>();
    const bool isOverFull =
        resources.GetResource(_resourceType()) > resources.GetResourceCapacity(_resourceType());
    const auto [low, high] = _spawnRate();
    const int drawn = Random::Range(low, high);
    _nextCheckFrequency = isOverFull ? 4 * drawn : drawn;
}

// Without a production yet the amount stays as it was.
void AdsOfferService_ImportResources_Base::CalculateAdsReward() {
    const auto& produced =
        Get::Service<AverageEconomicsService>()->CurrentAverageResourcesPerGameHour();
    const float* perHour = produced.Find(_resourceType());
    if (!perHour || !IsHere()) return;
    // With 12.5 units per game hour and a multiplier of 3, the batch is 37.5.
    SetCurrentAdsReward(*perHour * Get::Settings().Economy->AdsRewardResourceMult);
}

void AdsOfferService_ImportResources_Base::OnLocationLoaded(const EventLocationLoaded& e) {
    DefineNextTimer();
    if (!e.Info || e.Info->LocationType != _locationType()) SetCanOffer(false);
    Signal<TimeSpan>& minute = Get::Service<GameTimeService>()->OnGameTimeMinute;
    // Removed before it is added, so that loading several locations in a row leaves one
    // subscription and not one for each load.
    minute.Remove(this, &AdsOfferService_ImportResources_Base::OnGameMinute);
    minute.Add(this, &AdsOfferService_ImportResources_Base::OnGameMinute);
}

// The first minute in the location offers at once, since the last check starts at the smallest
// date.
void AdsOfferService_ImportResources_Base::OnGameMinute(TimeSpan /*gameTime*/) {
    if (!IsHere()) return;
    const DateTime now = DateTime::Now();
    // The signal follows game time but the wait is in real seconds, so the offer comes with the
    // first game minute at or after its end. While an offer is still open, passing here again
    // refreshes its amount.
    if ((now - _lastCheckTime).TotalSeconds() < _nextCheckFrequency) return;
    _lastCheckTime = now;
    SetCanOffer(true);
}

// The window asks when it opens, and again when the player takes the offer.
void AdsOfferService_ImportResources_Base::OnRequest(const EventRequestImportResourceOffer& e) {
    // Runs for a refused request too, so each request draws a new wait, still counted from
    // `_lastCheckTime`.
    DefineNextTimer();
    if (!_canOffer) return;
    if (!e.Execute) return CalculateAdsReward();
    Get::Service<AdsService>()->StartRewardedVideo(
        Get::Settings().Ads->Placements.ImportResourcesOffer,
        {this, &AdsOfferService_ImportResources_Base::UseOffer}, {}, {});
}

void AdsOfferService_ImportResources_Base::OnSkip() {
    SetCanOffer(false);
    // Unlike a used offer, a skipped one starts its wait now.
    _lastCheckTime = DateTime::Now();
    DefineNextTimer();
}

// The whole batch comes in, also beyond the capacity. The next offer counts from when this one
// became available.
void AdsOfferService_ImportResources_Base::UseOffer() {
    PopupManager::Instance()->HidePopupByType(PopupType::WatchAdsForImportResourceWindow);
    Get::Service<ResourceSystem>()->ModifyResource(_resourceType(), _currentAdsReward,
                                                   /*isCapped=*/false,
                                                   /*isInfoEventNeeded=*/false);
    Publish(EventAdsOfferUsed{.AdsOfferType = AdsOfferType::ImportResource});
    // Drawn after the batch is in, so a store that it made over full gets the longer wait. Closing
    // comes last because it recalculates the amount that was just paid.
    DefineNextTimer();
    SetCanOffer(false);
}

} // namespace Source

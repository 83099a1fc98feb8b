/*
 * Turns four game events into named triggers and sends each through one chain of checks before an
 * advertisement is shown. Three events pass straight on; a building upgrade first has to prove
 * that it completed the building. A trigger that passes the checks leads to the advertisement at
 * once, or by way of a confirm window. The entry under `InterstitialKey` in the saved progress
 * decides between the two, and showing an advertisement writes that entry.
 */
#include "world/interstitials/interstitial_push_service.h"

#include "merge/model/merge_order_events.h"
#include "presentation/model/building_view_origin.h"
#include "quests/model/quest_events.h"
#include "services/ads/ads_service.h"
#include "services/analytics/acquisition_event_service.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/kit/fennow_kit.h"
#include "state/balance/economy_utils.h"
#include "state/income/paid_offer_service.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/building.h"
#include "world/model/events/building_events.h"

#include <cmath>
#include <limits>

namespace Source {

namespace {

PlayerProgressData& Progress() { return *Get::Service<ProgressStorageService>()->ProgressData(); }

// Equal to 1 but for the rounding of floats.
bool IsWhole(float progress) {
    // For a progress of up to 1 the tolerance is 1e-6, so 999 levels of 1000 (0.999) still count
    // as incomplete.
    const float tolerance = std::max(1e-6f * std::max(std::abs(progress), 1.0f),
                                     8 * std::numeric_limits<float>::denorm_min());
    return std::abs(1 - progress) < tolerance;
}

int DaysSinceRegistration() {
    const std::int64_t registered =
        Progress().ActionEventUnixTime.GetOr(PlayerProgressData::RegistrationDayKey);
    return (DateTime::UtcNow() - DateTimeUtils::UnixTimeToDateTime(registered)).Days();
}

} // namespace

void InterstitialPushService::Init() {
    SubscribeOnView<EventRequestClaimQuestBookReward>(
        [this](const auto&) { TryToShowInterstitial(QuestBookTrigger); });
    SubscribeOnView<EventRequestCompleteMergeOrder>(
        [this](const auto&) { TryToShowInterstitial(MergeOrderTrigger); });
    Subscribe<EventBuildingPurchased>(
        [this](const auto&) { TryToShowInterstitial(BuildingPurchaseTrigger); });
    Subscribe(&InterstitialPushService::OnBuildingUpgraded);
    // The balance has a day limit of its own, but the publisher's value decides.
    Subscribe<EventProgressLoaded>(
        [](const auto&) { EconomyUtils::GetEconomy<InterstitialEconomy>(); });
}

// The view origin learns of the new level only after the event, so the share of bought levels is
// counted with the building's own levels.
void InterstitialPushService::OnBuildingUpgraded(const EventBuildingUpgraded& e) {
    if (!e.Building) return;
    const Shared<BuildingViewOrigin>& origin = e.Building->GetViewOrigin();
    if (!origin) return;
    // Two ordinary upgrades of 5 and 3 levels, standing at 5 and 2, give 7 / 8 = 0.875 and no
    // trigger; at 5 and 3 they give 1. An upgrade sold wholly for hard currency adds to neither
    // sum, so a player need not buy it to complete the building.
    int bought = 0;
    int total = 0;
    for (const auto& [id, levels] : origin->UpgradeLevels) {
        const int premium =
            levels.CountIf([](const auto& level) { return level->Info.HardCurrency; });
        total += levels.Count() - premium;
        if (premium == 0) bought += e.Building->GetUpgradeLevel(id);
    }
    // The casts keep this from being an integer division. If both sums are 0 the quotient is NaN,
    // which fails the comparison, so nothing is triggered.
    if (IsWhole(static_cast<float>(bought) / static_cast<float>(total)))
        TryToShowInterstitial(BuildingCompleteTrigger);
}

// One recorded in-app purchase is enough, and so is the offer that turns advertisements off,
// however it was obtained.
bool InterstitialPushService::IsPayingPlayer() const {
    return !Get::Service<Data::InstallationDataStorageService>()
                ->Model()
                ->IapPurchaseData.IsEmpty() ||
           Get::Service<PaidOfferService>()->IsManagerBought(ManagerOfferType::AdsOff);
}

void InterstitialPushService::TryToShowInterstitial(const std::string& trigger) {
    if (IsPayingPlayer()) return;
    // With a minimum of 3, a player on day 2 is refused and one on day 3 passes.
    if (DaysSinceRegistration() < FennowKitGameConfig::Current().MinRDForInterstitial) return;
    // Asked before the window below, so that no advertisement is announced when none is ready.
    if (!Get::Service<AdsService>()->IsInterstitialReady(trigger)) return;
    // Only the presence of the key matters here; the time stored under it sets no pause between
    // two advertisements.
    if (Progress().ActionEventUnixTime.Contains(InterstitialKey)) {
        ShowInterstitial(trigger);
        return;
    }
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{.Title = Lang::Get("Interstitial.Title", ESheet::Interface),
                          .Description = Lang::Get("Interstitial.Description", ESheet::Interface),
                          .YesButtonText = Lang::Get("Info_Ok", ESheet::Interface),
                          .ConfirmAction = {this, [this, trigger] { ShowInterstitial(trigger); }},
                          .CanCanceled = false,
                          .CatType = CatType::StarCat});
}

void InterstitialPushService::ShowInterstitial(const std::string& trigger) {
    Get::Service<AdsService>()->ShowInterstitial(trigger);
    Get::Service<AnalyticsService>()->Events->ShowInterstitial(trigger);
    Get::Service<Analytics::AcquisitionEventService>()->TrackShowInterstitial();
    // Written only here, so a window that was never confirmed is shown again at the next trigger.
    // Later calls overwrite the time with the latest one.
    Progress().ActionEventUnixTime.Set(InterstitialKey, DateTimeUtils::GetCurrentTime());
}

} // namespace Source

/*
 * Decides when the next stamp can be claimed and grants it. The save holds the state:
 * LastStampCard is the number of stamps claimed in this cycle, and the time under StampCardTime
 * closes the card until the next day. CheckIsAvailable turns both into the StampCardAvailable view
 * variable and the badge, and is run again on load, each game hour, on focus and when
 * subscriptions change. A claim moves the counter, grants the reward, hands over the claim time
 * and then refreshes the view through UpdateCards.
 */
#include "shop/daily/stamp_card_service.h"

#include "core/services/get.h"
#include "core/time/network_time_helper.h"
#include "features/inventory/inventory_service.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "shop/daily/time_error_notice.h"
#include "shop/model/shop_events.h"
#include "shop/model/subscription_view_origin.h"
#include "shop/subscription/subscription_bonus_service.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/global_records.h"
#include "state/model/events/progress_events.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_surfing_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/wallet/claim_change_ids.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/calendar/date_time_utils.h"
#include "world/clock/game_time_service.h"

namespace Source::StampCard {
namespace {

void ShowAvailability(bool isAvailable) {
    Get::ViewVars().StampCardAvailable.SetValue(isAvailable);
    UINotificationService::SetNotificationStatus(UINotificationType::New14dStampReward,
                                                 isAvailable);
}

} // namespace

void StampCardService::Init() {
    Service::Init();
    _progressSurfingService = Get::Service<ProgressSurfingService>();
    _gameTimeService = Get::Service<GameTimeService>();
    _inventoryService = Get::Service<InventoryService>();
    _rewardArrayApplierService = Get::Service<RewardArrayApplierService>();
    _subscriptionBonusService = Get::Service<SubscriptionBonusService>();
    Subscribe(&StampCardService::Load);
    SubscribeOnView(&StampCardService::ClaimStampCard);
    Get::ViewVars().SubscriptionViewOrigins.AddListener(
        this, [this](const List<Shared<SubscriptionViewOrigin>>&) { CheckIsAvailable(); }, true);
}

void StampCardService::Load(const EventProgressLoaded&) {
    _stamps = Get::GlobalEconomy().StampCardData;
    Signal<TimeSpan>& hour = _gameTimeService->OnGameTimeHour;
    // Progress can be loaded more than once; without the removal each load would add one more
    // hourly check.
    hour.RemoveAllOf(this);
    hour.Add(this, [this](TimeSpan) { CheckIsAvailable(); });
    // Must be set before the calls below, since CheckIsAvailable returns at once while it is
    // false.
    _isLoaded = true;
    UpdateCards();
    CheckIsAvailable();
}

// A player back after the day has turned finds the day's stamp at once, rather than "Come back
// tomorrow" until the next game hour.
void StampCardService::OnApplicationFocus(bool isFocused) {
    Service::OnApplicationFocus(isFocused);
    if (isFocused) CheckIsAvailable();
}

// Marks stamps by comparing their day with the counter: with LastStampCard at 3, days 1 to 3 are
// collected and day 4 is not. Availability is worked out before the event is forced, because the
// window reads it while it redraws the stamps.
void StampCardService::UpdateCards() {
    const int claimed = _progressSurfingService->Progress()->LastStampCard;
    for (const Shared<CardRewardData>& stamp : _stamps) stamp->IsCollected = claimed >= stamp->Day;
    auto& shown = Get::ViewVars().StampCards;
    shown.Edit() = _stamps;
    CheckIsAvailable();
    // An exception from a listener of the stamps stops here, so a claim that has already been
    // granted still reaches its analytics event.
    try {
        shown.ForceEvent();
    } catch (const std::exception& e) {
        Log::Error(std::string("The stamp card could not be shown: ") + e.what());
    }
}

void StampCardService::CheckIsAvailable() {
    if (!_isLoaded) return;
    PlayerProgressData& progress = *_progressSurfingService->Progress();
    const std::int64_t* claimedAt = progress.ActionEventUnixTime.Find(StampCardTime);
    if (!claimedAt) return ShowAvailability(true);

    // The claim time is cut to the start of the following day: claimed on 15 March at 18:40, the
    // card stays closed up to and including 16 March 00:00:00 and opens after it.
    const DateTime nextDay = DateTimeUtils::UnixTimeToDateTime(*claimedAt).AddDays(1).Date();
    if (NetworkTimeHelper::GetTime(false) <= nextDay) return ShowAvailability(false);

    ShowAvailability(true);
    // A balance without stamps has no cycle to start over; resetting would refresh for ever.
    if (NetworkTimeHelper::IsHaveNotCheatedTime() && !_stamps.IsEmpty() &&
        progress.LastStampCard >= _stamps.Count()) {
        // UpdateCards calls back into this method, but the counter is now 0 and below the number
        // of stamps, so the second pass does not reset again.
        progress.LastStampCard = 0;
        UpdateCards();
    }
}

void StampCardService::ClaimStampCard(const EventClaimStampCard&) {
    // Availability is worked out anew, so a claim does not rest on a value left from the last
    // hourly check.
    CheckIsAvailable();
    if (!Get::ViewVars().StampCardAvailable.Value()) return;
    if (!NetworkTimeHelper::IsHaveNotCheatedTime()) return RefuseClaimWithoutNetworkTime();

    PlayerProgressData& progress = *_progressSurfingService->Progress();
    // A card that was cut short in the balance starts over rather than reading past its end.
    if (progress.LastStampCard >= _stamps.Count()) progress.LastStampCard = 0;
    // Leaves before the counter moves and before the list is indexed.
    if (_stamps.IsEmpty()) return;
    // The counter holds a day starting from 1 and the list starts from 0: going from 3 to 4 claims
    // _stamps[3].
    progress.LastStampCard += 1;
    const Shared<CardRewardData>& stamp = _stamps[progress.LastStampCard - 1];

    const List<Shared<RewardDataEntity>> rewards = stamp->RewardArray->GetArray();
    // Read once, so that the claim key and the saved claim time speak of the same moment.
    const DateTime now = NetworkTimeHelper::GetTime(false);
    // Once a day: claimed again after a kill lost the claim, its gems are the same change.
    const std::string key =
        ClaimKey("stamp-card", ClaimDay(now) + "/" + ToText(progress.LastStampCard));
    if (!rewards.IsEmpty())
        GrantClaim(key, [&] {
            // The reward belongs to the balance data; doubling it without a clone would raise the
            // stamp itself, 50 to 100 and then to 200 in a later cycle.
            const Shared<RewardDataEntity> reward = rewards[0]->Clone();
            if (_subscriptionBonusService->IsBonusActive(SubscriptionBonusType::StampCardBonus))
                reward->SetAmount(reward->Amount() * 2);
            if (reward->GetRewardType() == RewardType::PetChest)
                _rewardArrayApplierService->ApplyReward(reward, "StampCardService");
            else
                _inventoryService->AddItem(*reward, "StampCardService", true);
        });

    // This class does not write the time under StampCardTime itself but hands it over here. The
    // event has to go out before UpdateCards, whose availability check reads that time.
    Publish(EventTimeBonusClaimed{.DailyBonusClaimUnixTime = DateTimeUtils::TotalSeconds(now),
                                  .SaveTimeKey = StampCardTime,
                                  .Source = "StampCardService"});
    UpdateCards();
    if (!rewards.IsEmpty()) Get::Service<AnalyticsService>()->Events->StampCardCollect(*stamp);
}

} // namespace Source::StampCard

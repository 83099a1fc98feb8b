#include "shop/daily/daily_bonus_service.h"

#include "core/services/get.h"
#include "core/time/network_time_helper.h"
#include "presentation/model/view_common_vars.h"
#include "shop/daily/time_error_notice.h"
#include "shop/model/shop_events.h"
#include "shop/subscription/subscription_bonus_service.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_surfing_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/claim_change_ids.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/calendar/date_time_utils.h"
#include "world/clock/game_time_service.h"

namespace Source::Shop {

void DailyBonusService::Init() {
    Service::Init();
    _rewardArrayApplierService = Get::Service<RewardArrayApplierService>();
    _progressSurfingService = Get::Service<ProgressSurfingService>();
    _gameTimeService = Get::Service<GameTimeService>();
    _gameStatisticService = Get::Service<Data::GameStatisticService>();
    _subscriptionBonusService = Get::Service<SubscriptionBonusService>();
    SubscribeOnView(&DailyBonusService::OnRequestFreeBonusOffer);
    Subscribe<EventProgressLoaded>(&DailyBonusService::OnLoadedProgress);
}

void DailyBonusService::SetCanOffer(bool value) {
    _canOffer = value;
    try {
        Get::ViewVars().DailyBonusOfferAvailable.SetValue(value);
        UINotificationService::SetNotificationStatus(UINotificationType::NewDailyGems, value);
    } catch (const std::exception& e) {
        Log::Error(std::string("The daily bonus could not show its state: ") + e.what());
    }
}

void DailyBonusService::OnLoadedProgress() {
    Signal<>& second = _gameTimeService->OnRealTimeSecond;
    second.Remove(this, &DailyBonusService::OnGameTimeTick);
    second.Add(this, &DailyBonusService::OnGameTimeTick);
    OnGameTimeTick();
}

DateTime DailyBonusService::GetLastTime() const {
    const std::int64_t* claimed =
        _progressSurfingService->Progress()->ActionEventUnixTime.Find(DailyBonusKey);
    if (!claimed || *claimed == 0) return DateTime::MinValue();
    return DateTimeUtils::UnixTimeToDateTime(*claimed).Date();
}

void DailyBonusService::OnGameTimeTick() {
    const DateTime now = NetworkTimeHelper::GetTime(false);
    if ((now - GetLastTime()).TotalDays() < 1.0) return SetCanOffer(false);

    SetCanOffer(true);
    GeneralStatistic& statistic = *_gameStatisticService->GetGeneralStatistic();
    if (!statistic.AvailableData.Contains(DailyBonusKey))
        statistic.AvailableData.Set(DailyBonusKey, false);
    if (!statistic.AvailableData.At(DailyBonusKey) && NetworkTimeHelper::IsHaveNotCheatedTime()) {
        statistic.AvailableData.Set(DailyBonusKey, true);
        statistic.ActionTimeData.Set(DailyBonusKey, now);
    }
}

int DailyBonusService::GetRewardAmount() const {
    const std::optional<std::string> constant =
        Get::GlobalEconomy().GetGameConstantValue(DailyBonusKey);
    const int base = constant ? ParseInt(*constant).value_or(0) : 0;
    float factor = 1;
    if (_subscriptionBonusService->IsBonusActive(SubscriptionBonusType::DailyBonus))
        factor = _subscriptionBonusService->GetBonusValue(SubscriptionBonusType::DailyBonus);
    return ToInt(static_cast<float>(base) * factor);
}

void DailyBonusService::OnRequestFreeBonusOffer(const EventRequestShopFreeOffer&) {
    if (!NetworkTimeHelper::IsHaveNotCheatedTime()) return RefuseClaimWithoutNetworkTime();

    OnGameTimeTick();
    GeneralStatistic& statistic = *_gameStatisticService->GetGeneralStatistic();
    const bool* flagged = statistic.AvailableData.Find(DailyBonusKey);
    if (!_canOffer || !flagged || !*flagged) return;

    const DateTime now = NetworkTimeHelper::GetTime(false);
    // Once a day: claimed again after a kill lost the claim, its gems are the same change.
    GrantClaim(ClaimKey("daily-gems", ClaimDay(now)), [&] {
        _rewardArrayApplierService->ApplyReward(Make<HardCurrencyRewardEntity>(GetRewardAmount()),
                                                "DailyBonusService");
    });
    Publish(EventTimeBonusClaimed{.DailyBonusClaimUnixTime = DateTimeUtils::TotalSeconds(now),
                                  .SaveTimeKey = DailyBonusKey,
                                  .Source = "DailyBonusService;"});
    statistic.AvailableData.Set(DailyBonusKey, false);
    _gameStatisticService->Save();
    SetCanOffer(false);
}

} // namespace Source::Shop

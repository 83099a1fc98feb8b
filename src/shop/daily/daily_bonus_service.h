// The free gems of the shop, once a day by the trusted UTC clock. A subscription can raise the
// amount.
#pragma once

#include "core/services/service.h"

namespace Source {

class GameTimeService;
class ProgressSurfingService;
class RewardArrayApplierService;
class SubscriptionBonusService;
struct EventRequestShopFreeOffer;

} // namespace Source

namespace Data {
class GameStatisticService;
} // namespace Data

namespace Source::Shop {

// The shop window's free gems offer, shown by `DailyBonusOfferAvailable` and claimed with
// `EventRequestShopFreeOffer`.
class DailyBonusService : public Service {
public:
    // Names the claim time in the save, the availability in the statistics and the base amount in
    // the balance.
    static constexpr auto DailyBonusKey = "DailyBonusOfferKey";

    void Init() override;

    bool CanOffer() const { return _canOffer; }
    void SetCanOffer(bool value);

    // The base amount times a running subscription's factor, truncated.
    int GetRewardAmount() const;
    // Midnight of the day of the last claim, or the earliest date before the first.
    DateTime GetLastTime() const;

    void OnGameTimeTick();

private:
    void OnLoadedProgress();
    void OnRequestFreeBonusOffer(const EventRequestShopFreeOffer& e);

    Handle<RewardArrayApplierService> _rewardArrayApplierService;
    Handle<ProgressSurfingService> _progressSurfingService;
    Handle<GameTimeService> _gameTimeService;
    Handle<Data::GameStatisticService> _gameStatisticService;
    Handle<SubscriptionBonusService> _subscriptionBonusService;
    bool _canOffer = false;
};

} // namespace Source::Shop

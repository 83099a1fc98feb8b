// The stamp card: a row of daily rewards claimed one a UTC day, in order, by the trusted clock.
// After the last stamp the card starts over on the next day. A subscription can double the stamps.
#pragma once

#include "core/services/service.h"

namespace Source {

class GameTimeService;
class InventoryService;
class ProgressSurfingService;
class RewardArrayApplierService;
class SubscriptionBonusService;
struct CardRewardData;
struct EventClaimStampCard;
struct EventProgressLoaded;

} // namespace Source

namespace Source::StampCard {

class StampCardService : public Service {
public:
    // The key of the last claim's Unix time in the save.
    static constexpr auto StampCardTime = "StampCardTime";

    void Init() override;

    void UpdateCards();
    void CheckIsAvailable();
    void OnApplicationFocus(bool isFocused) override;

private:
    void Load(const EventProgressLoaded& e);
    void ClaimStampCard(const EventClaimStampCard& e);

    Handle<ProgressSurfingService> _progressSurfingService;
    Handle<GameTimeService> _gameTimeService;
    Handle<InventoryService> _inventoryService;
    Handle<RewardArrayApplierService> _rewardArrayApplierService;
    Handle<SubscriptionBonusService> _subscriptionBonusService;
    List<Shared<CardRewardData>> _stamps;
    bool _isLoaded = false;
};

} // namespace Source::StampCard

// Rewards that were applied, and requests to show them flying to the HUD.
#pragma once

#include "core/events/event_base.h"
#include "state/model/manager_offer_type.h"

namespace Source {

class GuestSkinRewardEntity;
class RewardDataEntity;
class SupervisorRewardEntity;

struct EventViewRewardClaimEffect : EventBase {
    Shared<Source::RewardDataEntity> RewardDataEntity;
};

struct EventAddedToInventoryEffect : EventBase {
    Shared<Source::RewardDataEntity> RewardDataEntity;
};

struct EventPaidOfferPurchased : EventBase {
    ManagerOfferType Offer{};
};

// Asks, on the view bus, for the list of owned managers to be rebuilt.
struct EventUpdatePaidManagers : EventBase {};

struct EventSupervisorRewarded : EventBase {
    Shared<SupervisorRewardEntity> RewardEntity;
};

struct EventGuestSkinUnlockRewarded : EventBase {
    Shared<GuestSkinRewardEntity> RewardEntity;
};

} // namespace Source

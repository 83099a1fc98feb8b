// Catches of collectibles, and the claims of their challenges.
#pragma once

#include "core/events/event_base.h"

namespace Source {

struct RewardArray;

// On the view bus: a collectible was caught, while playing or while away.
struct EventCollectibleObtain : EventBase {
    std::string CollectibleId;
    int Count = 1;
    bool IsOfflineObtain = false;
};

// On the view bus: the player claims the reward of a challenge's level.
struct EventCollectibleChallengeRewardClaim : EventBase {
    std::string ChallengeId;
    int Level = 0;
    Shared<RewardArray> Reward;
};

} // namespace Source

// The season pass as its windows see it: the ladder's levels, each with its free and paid reward,
// and the position of the progress bar.
#pragma once

#include "core/observables/event_variable.h"
#include "features/model/game_pass_type.h"

namespace Source {

struct IAPItemInfo;
struct RewardArray;

class GamePassRewardOrigin {
public:
    Shared<RewardArray> Rewards;
    EventVariable<bool> CanClaim;
    int Requirement = 0;
    bool IsPaid = false;
    bool IsClaimed = false;
    int Index = 0;
};

class GamePassLevelOrigin {
public:
    GamePassType Type{};
    int Requirement = 0;
    // Either may be empty.
    Shared<GamePassRewardOrigin> FreeRewards;
    Shared<GamePassRewardOrigin> PaidRewards;
    // The highest level reached.
    bool IsLasClaimObject = false;
};

class GamePassViewOrigin {
public:
    // In the order of the balance.
    List<Shared<GamePassLevelOrigin>> GamePassRewardOrigins;
    // Empty until the store knows the pass product.
    Shared<IAPItemInfo> IapInfo;
    // The progress bar over the whole ladder, 0 to 1.
    float Progress = 0;
    // How far the player is inside the current level.
    float OneLevelProgress = 0;
    bool CanAnyClaim = false;
    EventVariable<bool> IsBought;
};

} // namespace Source

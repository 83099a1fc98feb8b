// A weekly offer on sale now, as the HUD and the shop's offer views see it.
#pragma once

#include "core/prelude.h"

namespace Source {

struct RewardArray;

struct WeeklyOfferViewOrigin {
    std::string Id;
    // Empty for an offer paid with gems.
    std::string IapId;
    float Price = 0;
    // What is bought: the offer's own rewards, or the store product's.
    Shared<RewardArray> Reward;
    // What the player is shown to receive.
    Shared<RewardArray> ViewReward;
};

} // namespace Source

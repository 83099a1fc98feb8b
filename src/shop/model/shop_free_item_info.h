// A reward that the shop gives for nothing, once the player has done something for the game.
#pragma once

#include "engine/data/media.h"
#include "state/model/rewards/reward_array.h"
#include "ui/model/localization_pair.h"

namespace Source {

struct ShopFreeItemInfo {
    // 0 for an empty reward.
    int GemsCount() const {
        const Shared<RewardDataEntity> first = Reward->FirstOrNone();
        return first ? first->Amount() : 0;
    }

    bool IsClaimed = false;
    LocalizationPair Description;
    std::string StoreId;
    Shared<RewardArray> Reward = Make<RewardArray>();
    Sprite Icon;
};

} // namespace Source

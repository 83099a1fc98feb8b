// The rewards of the merge board.
#pragma once

#include "core/prelude.h"
#include "engine/data/media.h"

namespace Source {

ENGINE_ENUM(MergeRewardType, HardCurrency, CardsChest, MergeItem, MergeSpawner, MergeBox,
            MergeChest, MergeIncomeBooster, MergeEnergy);

struct MergeRewardItemData {
    Sprite Icon;
    int Amount = 0;
};

// TODO(merge): the kinds of reward, their sub-types and their stored form
class MergeRewardEntity : public Object {
public:
    virtual MergeRewardType RewardType() const = 0;
    virtual MergeRewardItemData GetRewardItemData() const = 0;

    int Amount = 0;
};

} // namespace Source

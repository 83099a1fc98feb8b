// The balance records of the collectibles and of the challenges that ask for them.
#pragma once

#include "cards/model/card_type.h"
#include "state/model/rewards/reward_array.h"

namespace Source {

struct CollectibleItemEconomyData {
    void Describe(Fields& fields);

    std::string CollectibleId;
    Source::RarityType RarityType{};
    // From 1 for Monday, or -1 for every day.
    int AvailableDay = 0;
    // The week of the rotation from 1, or -1 for every week.
    int AvailableWeek = 0;
    // Per fishing action.
    float DropChance = 0;
    std::string PlaceId;
};

struct CollectibleChallengeItemRequirements {
    void Describe(Fields& fields);

    std::string CollectibleId;
    int Count = 0;
};

struct CollectibleChallengeLevelEconomy {
    void Describe(Fields& fields);
    // 0 when the level does not ask for the collectible.
    int GetRequirementCount(const std::string& collectibleId) const;

    int Level = 0;
    List<CollectibleChallengeItemRequirements> Requirements;
    Shared<RewardArray> Reward = Make<RewardArray>();
};

struct CollectibleChallengeEconomyData {
    void Describe(Fields& fields);

    std::string ChallengeId;
    List<Shared<CollectibleChallengeLevelEconomy>> Levels;
};

} // namespace Source

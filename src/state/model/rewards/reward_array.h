// A bundle of rewards. Files carry no type tags, so each kind has a slot of its own.
#pragma once

#include "state/model/rewards/reward_entities.h"

namespace Source {

struct RewardArray {
    RewardArray() = default;
    // Holds a copy of the reward.
    explicit RewardArray(const Shared<RewardDataEntity>& entity);
    void Describe(Fields& fields);

    // Currencies, and chests or cards that the bundle has already, are summed. Anything else is
    // appended itself, not as a copy.
    void AddedRewardEntity(const Shared<RewardDataEntity>& entity);
    // The rewards in the order in which they are shown and applied.
    List<Shared<RewardDataEntity>> GetArray() const;
    Shared<RewardDataEntity> FirstOrNone() const;

    Shared<SoftCurrencyRewardEntity> SoftCurrency = Make<SoftCurrencyRewardEntity>();
    Shared<HardCurrencyRewardEntity> HardCurrency = Make<HardCurrencyRewardEntity>();
    List<Shared<PetChestRewardEntity>> PetChest;
    List<Shared<PetRewardEntity>> Pet;
    List<Shared<SoftCurrencyInHRewardEntity>> SoftInHCurrency;
    List<Shared<ManagerRewardEntity>> ManagerRewards;
    List<Shared<UpgradeRewardEntity>> UpgradeRewards;
    List<Shared<BuildingRewardEntity>> BuildingRewards;
    List<Shared<ResourceRewardEntity>> ResourceRewards;
    List<Shared<UpgradeAllGemObjectsRewardEntity>> UpgradeAllGemObjectsRewards;
    List<Shared<ResourceInHRewardEntity>> ResourceInHRewards;
    List<Shared<GuestSkinRewardEntity>> GuestSkinRewards;
    List<Shared<TripleRewardCardPartRewardEntity>> TripleRewardCardPartRewards;
    List<Shared<PiggyBankRewardEntity>> PiggyBankRewards;
    List<Shared<TokenRewardEntity>> TokenRewards;
    List<Shared<SubscriptionRewardEntity>> SubscriptionRewards;
    List<Shared<VipPatronRewardEntity>> VipPatronRewards;
    List<Shared<SupervisorRewardEntity>> SupervisorRewards;
    List<Shared<WeeklyOfferRewardEntity>> WeeklyOfferRewards;
    List<Shared<MergeChestRewardEntity>> MergeChestRewards;
    List<Shared<GamePassRewardEntity>> GamePassRewards;
};

} // namespace Source

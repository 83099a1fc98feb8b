#include "state/model/rewards/reward_entities.h"

#include "engine/data/codec.h"

namespace Source {

void PetChestRewardEntity::Describe(Fields& fields) {
    fields("RarityType", RarityType);
    fields("_amount", _amount);
}

void PetRewardEntity::Describe(Fields& fields) {
    fields("CardType", CardType);
    // Existing saves hold the amount under this key.
    fields("RarityType", _amount);
}

void SoftCurrencyInHRewardEntity::Describe(Fields& fields) {
    fields("Type", Type);
    fields("_amount", _amount);
}

void ManagerRewardEntity::Describe(Fields& fields) {
    fields("Type", Type);
    fields("_amount", _amount);
}

void ResourceRewardEntity::Describe(Fields& fields) {
    fields("_amount", _amount);
    fields("_resourceType", ResourceType);
}

void BuildingRewardEntity::Describe(Fields& fields) {
    fields("EconomyId", EconomyId);
    fields("_amount", _amount);
}

void UpgradeRewardEntity::Describe(Fields& fields) {
    fields("EconomyId", EconomyId);
    fields("UpgradeId", UpgradeId);
    fields("_amount", _amount);
}

void ResourceInHRewardEntity::Describe(Fields& fields) {
    fields("Type", Type);
    fields("_amount", _amount);
    fields("ResourceType", ResourceType);
}

void GuestSkinRewardEntity::Describe(Fields& fields) {
    fields("SkinType", SkinType);
    fields("_amount", _amount);
}

void TripleRewardCardPartRewardEntity::Describe(Fields& fields) {
    fields("_amount", _amount);
    fields("_cardId", CardId);
    fields("_iapId", IapId);
}

void PiggyBankRewardEntity::Describe(Fields& fields) {
    fields("_amount", _amount);
    fields("_iapId", IapId);
}

void TokenRewardEntity::Describe(Fields& fields) {
    fields("_type", Type);
    fields("_amount", _amount);
}

void SubscriptionRewardEntity::Describe(Fields& fields) { fields("Id", Id); }

void SupervisorRewardEntity::Describe(Fields& fields) {
    fields("SupervisorName", SupervisorName);
    fields("_amount", _amount);
}

void WeeklyOfferRewardEntity::Describe(Fields& fields) {
    fields("_amount", _amount);
    fields("_iapId", IapId);
}

void MergeChestRewardEntity::Describe(Fields& fields) {
    fields("_type", Type);
    fields("_amount", _amount);
}

void GamePassRewardEntity::Describe(Fields& fields) {
    fields("GamePassType", GamePassType);
    fields("_amount", _amount);
}

} // namespace Source

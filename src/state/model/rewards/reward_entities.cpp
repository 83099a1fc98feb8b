/*
 * Names, for each kind of reward with data of its own, the values that its record holds. Kinds
 * without a `Describe` here, such as the two currencies, use the base's, which holds the amount
 * alone. The keys belong to the stored format, so a member may be renamed only if its key stays.
 */
#include "state/model/rewards/reward_entities.h"

#include "engine/data/codec.h"

namespace Source {

void PetChestRewardEntity::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, RarityType, _amount);
}

void PetRewardEntity::Describe(Fields& fields) {
    fields("CardType", CardType);
    // Existing saves hold the amount under this key.
    fields("RarityType", _amount);
}

void SoftCurrencyInHRewardEntity::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Type, _amount);
}

void ManagerRewardEntity::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Type, _amount); }

void ResourceRewardEntity::Describe(Fields& fields) {
    fields("_amount", _amount);
    fields("_resourceType", ResourceType);
}

void BuildingRewardEntity::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, EconomyId, _amount); }

void UpgradeRewardEntity::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, EconomyId, UpgradeId, _amount);
}

void ResourceInHRewardEntity::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Type, _amount, ResourceType);
}

void GuestSkinRewardEntity::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, SkinType, _amount); }

// Both ids are stored apart rather than as the joined sub-type, which could not be split reliably
// if an id held an underscore.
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

// Without the amount, a record cannot bring it back. `RewardArray::GetArray` takes subscriptions
// whatever their amount, so one with 0 is still listed.
void SubscriptionRewardEntity::Describe(Fields& fields) { fields("Id", Id); }

void SupervisorRewardEntity::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, SupervisorName, _amount);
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
    HARTHOLD_FIELDS(fields, GamePassType, _amount);
}

} // namespace Source

/*
 * Sorts rewards of mixed kinds into one typed slot per kind and lists them again in a fixed order.
 * `AddedRewardEntity` picks the slot by the reward's kind and sums, merges or appends; `GetArray`
 * walks the slots and leaves out empty currencies and groups without an amount; `FirstOrNone`
 * takes the head of that list. The slots and the list share the same reward objects, so a change
 * of amount through one shows in the other. A new kind needs a slot, a key in `Describe`, a case
 * in the switch and a line in `GetArray`.
 */
#include "state/model/rewards/reward_array.h"

#include "engine/data/codec.h"

namespace Source {

// These short keys are what tells the kinds apart in a file, so each must stay unique and
// unchanged: under another key, a slot's stored rewards would no longer be found.
void RewardArray::Describe(Fields& fields) {
    fields("SC", SoftCurrency);
    fields("HC", HardCurrency);
    fields("PC", PetChest);
    fields("P", Pet);
    fields("SIHC", SoftInHCurrency);
    fields("M", ManagerRewards);
    fields("UR", UpgradeRewards);
    fields("BR", BuildingRewards);
    fields("RR", ResourceRewards);
    fields("UGR", UpgradeAllGemObjectsRewards);
    fields("RIHR", ResourceInHRewards);
    fields("GSR", GuestSkinRewards);
    fields("TRCR", TripleRewardCardPartRewards);
    fields("PBR", PiggyBankRewards);
    fields("TOK", TokenRewards);
    fields("SR", SubscriptionRewards);
    fields("VP", VipPatronRewards);
    fields("S", SupervisorRewards);
    fields("WO", WeeklyOfferRewards);
    fields("MC", MergeChestRewards);
    fields("GP", GamePassRewards);
}

namespace {

using Rewards = List<Shared<RewardDataEntity>>;

// Only the amount is taken over, so the entity itself stays untouched and is not held. A slot that
// was set to null gets a fresh reward of 0 first: null plus 50 gives 50.
template <class T> void AddTo(Shared<T>& currency, const Shared<RewardDataEntity>& entity) {
    if (!currency) currency = Make<T>();
    currency->Combine(entity->Amount());
}

template <class T> void AppendTo(List<Shared<T>>& slot, const Shared<RewardDataEntity>& entity) {
    slot.Add(entity.As<T>());
}

// With a held chest of some rarity and amount 2, another 3 of that rarity make it 5; a different
// rarity gets an entry of its own. The held object is the one that was first added, so a merge
// changes the amount for everyone who shares it.
template <class T> void MergeInto(List<Shared<T>>& slot, const Shared<RewardDataEntity>& entity) {
    const Shared<T> same = slot.FirstOrDefault([&](const Shared<T>& held) {
        return held && held->GetRewardSubType() == entity->GetRewardSubType();
    });
    same ? same->Combine(entity->Amount()) : AppendTo(slot, entity);
}

// A negative amount counts as an amount too; only null and 0 do not.
bool HasAmount(const Shared<RewardDataEntity>& reward) { return reward && reward->Amount() != 0; }

// Skips null entries only. A reward with amount 0 is still listed, which matters for kinds whose
// amount says little.
template <class T> void TakeAll(Rewards& rewards, const List<Shared<T>>& slot) {
    for (const Shared<T>& reward : slot) {
        if (reward) rewards.Add(reward);
    }
}

// The group goes in whole or not at all: amounts 0 and 3 list both rewards, 0 and 0 list neither.
template <class T> void TakeAllIfAnyHasAmount(Rewards& rewards, const List<Shared<T>>& slot) {
    if (slot.Any(HasAmount)) TakeAll(rewards, slot);
}

} // namespace

// The clone keeps later merges into this bundle from changing the caller's reward, which may be
// shared balance data. The entity must not be null.
RewardArray::RewardArray(const Shared<RewardDataEntity>& entity) {
    AddedRewardEntity(entity->Clone());
}

// Each kind is fixed by its class, so the cast to the slot's type fits the case. There is no
// default: a kind without a case here would be dropped silently.
void RewardArray::AddedRewardEntity(const Shared<RewardDataEntity>& entity) {
    switch (entity->GetRewardType()) {
    case RewardType::SoftCurrency: return AddTo(SoftCurrency, entity);
    case RewardType::HardCurrency: return AddTo(HardCurrency, entity);
    case RewardType::PetChest: return MergeInto(PetChest, entity);
    case RewardType::Pet: return MergeInto(Pet, entity);
    case RewardType::SoftCurrencyInH: return AppendTo(SoftInHCurrency, entity);
    case RewardType::Manager: return AppendTo(ManagerRewards, entity);
    case RewardType::Resource: return AppendTo(ResourceRewards, entity);
    case RewardType::Building: return AppendTo(BuildingRewards, entity);
    case RewardType::Upgrade: return AppendTo(UpgradeRewards, entity);
    case RewardType::UpgradeAllGemObjects: return AppendTo(UpgradeAllGemObjectsRewards, entity);
    case RewardType::ResourceInH: return AppendTo(ResourceInHRewards, entity);
    case RewardType::GuestSkinUnlock: return AppendTo(GuestSkinRewards, entity);
    case RewardType::TripleRewardPart: return AppendTo(TripleRewardCardPartRewards, entity);
    case RewardType::PiggyBank: return AppendTo(PiggyBankRewards, entity);
    case RewardType::Token: return AppendTo(TokenRewards, entity);
    case RewardType::Subscription: return AppendTo(SubscriptionRewards, entity);
    case RewardType::VipPatron: return AppendTo(VipPatronRewards, entity);
    case RewardType::Supervisor: return AppendTo(SupervisorRewards, entity);
    case RewardType::WeeklyOffer: return AppendTo(WeeklyOfferRewards, entity);
    case RewardType::MergeCrate: return AppendTo(MergeChestRewards, entity);
    case RewardType::GamePass: return AppendTo(GamePassRewards, entity);
    }
}

List<Shared<RewardDataEntity>> RewardArray::GetArray() const {
    Rewards rewards;
    // Both currencies exist with amount 0 in a new bundle, so without this check an empty bundle
    // would list two rewards.
    if (HasAmount(SoftCurrency)) rewards.Add(SoftCurrency);
    if (HasAmount(HardCurrency)) rewards.Add(HardCurrency);
    TakeAllIfAnyHasAmount(rewards, ResourceRewards);
    TakeAllIfAnyHasAmount(rewards, PetChest);
    TakeAll(rewards, GamePassRewards);
    TakeAllIfAnyHasAmount(rewards, Pet);
    TakeAllIfAnyHasAmount(rewards, SoftInHCurrency);
    TakeAllIfAnyHasAmount(rewards, ResourceInHRewards);
    TakeAll(rewards, ManagerRewards);
    TakeAll(rewards, BuildingRewards);
    TakeAll(rewards, UpgradeRewards);
    TakeAll(rewards, UpgradeAllGemObjectsRewards);
    TakeAll(rewards, GuestSkinRewards);
    TakeAll(rewards, TripleRewardCardPartRewards);
    TakeAll(rewards, PiggyBankRewards);
    TakeAll(rewards, TokenRewards);
    TakeAll(rewards, SubscriptionRewards);
    TakeAll(rewards, VipPatronRewards);
    TakeAll(rewards, SupervisorRewards);
    TakeAll(rewards, WeeklyOfferRewards);
    TakeAll(rewards, MergeChestRewards);
    return rewards;
}

// Null when nothing is listed. With soft currency 0 and hard currency 5 it gives the hard
// currency, as the empty one is skipped.
Shared<RewardDataEntity> RewardArray::FirstOrNone() const {
    const Rewards rewards = GetArray();
    return rewards.IsEmpty() ? nullptr : rewards.First();
}

} // namespace Source

// The kinds of reward. Each is made from its amount, followed by its own members if it has any:
// `Make<TokenRewardEntity>(3, TokenType::Eagle)`.
#pragma once

#include "cards/model/card_type.h"
#include "characters/model/guest_character_skin_type.h"
#include "features/model/game_pass_type.h"
#include "merge/model/merge_element_type.h"
#include "state/model/currency_type.h"
#include "state/model/manager_offer_type.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/model/token_type.h"

namespace Source {

// Carries nothing but an amount. A bundle keeps a single one and adds to it: 100 and then 50 leave
// one reward of 150.
class SoftCurrencyRewardEntity final
    : public RewardOfKind<SoftCurrencyRewardEntity, RewardType::SoftCurrency> {
public:
    using RewardOfKind::RewardOfKind;
};

// Summed in a bundle like soft currency, but in a slot of its own, so the two never mix.
class HardCurrencyRewardEntity final
    : public RewardOfKind<HardCurrencyRewardEntity, RewardType::HardCurrency> {
public:
    using RewardOfKind::RewardOfKind;
};

// The amount counts card chests.
class PetChestRewardEntity final : public RewardOfKind<PetChestRewardEntity, RewardType::PetChest> {
public:
    using RewardOfKind::RewardOfKind;
    // The enum is written with its namespace because the member of the same name hides it inside
    // the class.
    PetChestRewardEntity(int amount, Source::RarityType rarityType)
        : RewardOfKind(amount), RarityType(rarityType) {}
    void Describe(Fields& fields) override;
    // `RewardArray` merges chests by this text and `Equals` compares it, so two rarities must not
    // share a name.
    std::string GetRewardSubType() const override { return NameOf(RarityType); }

    // A chest made without a rarity gets the enum's zero value.
    Source::RarityType RarityType{};

private:
    // Chests of one rarity stack whatever their amounts; chests of two rarities do not.
    bool IsToldApartBySubType() const override { return true; }
};

// The amount counts shards of the card.
class PetRewardEntity final : public RewardOfKind<PetRewardEntity, RewardType::Pet> {
public:
    using RewardOfKind::RewardOfKind;
    PetRewardEntity(int amount, Source::CardType cardType)
        : RewardOfKind(amount), CardType(cardType) {}
    void Describe(Fields& fields) override;
    // A bundle adds shards to a held reward only when this name matches. `Equals` does not look at
    // it, as this kind leaves `IsToldApartBySubType` at false.
    std::string GetRewardSubType() const override { return NameOf(CardType); }

    Source::CardType CardType{};
};

// The income of `Type` minutes, as many times as the amount says.
class SoftCurrencyInHRewardEntity final
    : public RewardOfKind<SoftCurrencyInHRewardEntity, RewardType::SoftCurrencyInH> {
public:
    using RewardOfKind::RewardOfKind;
    // Both arguments are plain ints, so the compiler won't notice a swap. An amount of 2 with type
    // 60 stands for twice the income of 60 minutes, 120 minutes in all.
    SoftCurrencyInHRewardEntity(int amount, int type) : RewardOfKind(amount), Type(type) {}
    void Describe(Fields& fields) override;
    // The minutes alone, such as "60"; the amount is not part of it.
    std::string GetRewardSubType() const override { return ToText(Type); }

    int Type = 0;

private:
    // Rewards of 60 minutes stack with each other but not with one of 120, even if two of the
    // former are worth as much.
    bool IsToldApartBySubType() const override { return true; }
};

// A bundle appends each one, so two of the same type stay two entries, and an amount of 0 is
// listed as well.
class ManagerRewardEntity final : public RewardOfKind<ManagerRewardEntity, RewardType::Manager> {
public:
    using RewardOfKind::RewardOfKind;
    ManagerRewardEntity(int amount, ManagerOfferType type) : RewardOfKind(amount), Type(type) {}
    void Describe(Fields& fields) override;
    std::string GetRewardSubType() const override { return NameOf(Type); }

    ManagerOfferType Type{};
};

// Not merged by resource: two rewards of 5 of the same resource stay two entries in a bundle. All
// of them are left out of its list when every amount is 0.
class ResourceRewardEntity final : public RewardOfKind<ResourceRewardEntity, RewardType::Resource> {
public:
    using RewardOfKind::RewardOfKind;
    ResourceRewardEntity(int amount, Source::ResourceType resourceType)
        : RewardOfKind(amount), ResourceType(resourceType) {}
    void Describe(Fields& fields) override;
    std::string GetRewardSubType() const override { return NameOf(ResourceType); }

    // Shares its name with the enum, which is why the class has to write `Source::ResourceType`
    // for the type.
    Source::ResourceType ResourceType{};
};

// The building is known by its id alone. A reward made from just an amount has an empty id, and so
// an empty sub-type.
class BuildingRewardEntity final : public RewardOfKind<BuildingRewardEntity, RewardType::Building> {
public:
    using RewardOfKind::RewardOfKind;
    BuildingRewardEntity(int amount, std::string economyId)
        : RewardOfKind(amount), EconomyId(std::move(economyId)) {}
    void Describe(Fields& fields) override;
    std::string GetRewardSubType() const override { return EconomyId; }

    std::string EconomyId;
};

// The amount is the level that the upgrade is raised to.
class UpgradeRewardEntity final : public RewardOfKind<UpgradeRewardEntity, RewardType::Upgrade> {
public:
    using RewardOfKind::RewardOfKind;
    // The building's id comes before the upgrade's. Both are strings, so a swap would compile and
    // name another upgrade.
    UpgradeRewardEntity(int amount, std::string economyId, std::string upgradeId)
        : RewardOfKind(amount), EconomyId(std::move(economyId)), UpgradeId(std::move(upgradeId)) {}
    void Describe(Fields& fields) override;
    // Ids "bar" and "speed" give "bar_speed". Read the two members instead of splitting this text,
    // since an id may hold an underscore itself.
    std::string GetRewardSubType() const override { return EconomyId + "_" + UpgradeId; }

    std::string EconomyId;
    std::string UpgradeId;
};

// Any positive amount raises every hard-currency upgrade to its top level.
class UpgradeAllGemObjectsRewardEntity final
    : public RewardOfKind<UpgradeAllGemObjectsRewardEntity, RewardType::UpgradeAllGemObjects> {
public:
    using RewardOfKind::RewardOfKind;
};

// The production of `Type` minutes, as many times as the amount says.
class ResourceInHRewardEntity final
    : public RewardOfKind<ResourceInHRewardEntity, RewardType::ResourceInH> {
public:
    using RewardOfKind::RewardOfKind;
    // An amount of 2 with type 30 stands for twice the production of 30 minutes, 60 minutes of
    // that one resource.
    ResourceInHRewardEntity(int amount, int type, Source::ResourceType resourceType)
        : RewardOfKind(amount), Type(type), ResourceType(resourceType) {}
    void Describe(Fields& fields) override;
    // The resource comes first and the minutes second, the reverse of the constructor's order.
    std::string GetRewardSubType() const override { return Format("{0}_{1}", ResourceType, Type); }
    // The other kinds in this header keep the base's answer, which is true. This one may refuse,
    // so ask before using the reward up.
    bool TryAffect() const override;

    int Type = 0;
    Source::ResourceType ResourceType{};

private:
    // Both the resource and the minutes must match: 30 and 60 minutes of the same resource do not
    // stack.
    bool IsToldApartBySubType() const override { return true; }
};

// Appended to a bundle and listed whatever its amount; two rewards for the same skin stay two
// entries.
class GuestSkinRewardEntity final
    : public RewardOfKind<GuestSkinRewardEntity, RewardType::GuestSkinUnlock> {
public:
    using RewardOfKind::RewardOfKind;
    GuestSkinRewardEntity(int amount, GuestCharacterSkinType skinType)
        : RewardOfKind(amount), SkinType(skinType) {}
    void Describe(Fields& fields) override;
    std::string GetRewardSubType() const override { return NameOf(SkinType); }

    GuestCharacterSkinType SkinType{};
};

// `IapId` names the part of the card.
class TripleRewardCardPartRewardEntity final
    : public RewardOfKind<TripleRewardCardPartRewardEntity, RewardType::TripleRewardPart> {
public:
    using RewardOfKind::RewardOfKind;
    // Here the card's id comes first, while the sub-type puts it last. Both are strings, so the
    // compiler won't notice a mix-up.
    TripleRewardCardPartRewardEntity(int amount, std::string cardId, std::string iapId)
        : RewardOfKind(amount), CardId(std::move(cardId)), IapId(std::move(iapId)) {}
    void Describe(Fields& fields) override;
    // Card "gold" with `IapId` "part1" gives "part1_gold".
    std::string GetRewardSubType() const override { return IapId + "_" + CardId; }

    std::string CardId;
    std::string IapId;
};

// Leaves the sub-type empty, so `IapId` is not in it: code that holds the base class gets the id
// through `As<PiggyBankRewardEntity>()`.
class PiggyBankRewardEntity final
    : public RewardOfKind<PiggyBankRewardEntity, RewardType::PiggyBank> {
public:
    using RewardOfKind::RewardOfKind;
    PiggyBankRewardEntity(int amount, std::string iapId)
        : RewardOfKind(amount), IapId(std::move(iapId)) {}
    void Describe(Fields& fields) override;

    std::string IapId;
};

// A bundle appends tokens and does not sum them: 3 and 2 of one type stay two entries, even though
// `Equals` finds them equal.
class TokenRewardEntity final : public RewardOfKind<TokenRewardEntity, RewardType::Token> {
public:
    using RewardOfKind::RewardOfKind;
    TokenRewardEntity(int amount, TokenType type) : RewardOfKind(amount), Type(type) {}
    void Describe(Fields& fields) override;
    std::string GetRewardSubType() const override { return NameOf(Type); }
    // Adds the type to the kind's name, as in "Token_Eagle", where the base would give the same
    // text for every token.
    std::string ToString() const override { return "Token_" + NameOf(Type); }

    TokenType Type{};

private:
    // Keeps tokens of different types from stacking.
    bool IsToldApartBySubType() const override { return true; }
};

// Its amount is not saved.
class SubscriptionRewardEntity final
    : public RewardOfKind<SubscriptionRewardEntity, RewardType::Subscription> {
public:
    using RewardOfKind::RewardOfKind;
    SubscriptionRewardEntity(int amount, std::string id)
        : RewardOfKind(amount), Id(std::move(id)) {}
    void Describe(Fields& fields) override;
    // For details only: `Equals` does not compare it, so two subscriptions with different ids
    // count as equal there.
    std::string GetRewardSubType() const override { return Id; }

    std::string Id;
};

// The amount is a percentage of the rich guest's reward.
class VipPatronRewardEntity final
    : public RewardOfKind<VipPatronRewardEntity, RewardType::VipPatron> {
public:
    using RewardOfKind::RewardOfKind;
};

// `SupervisorName` is the name of a `CardType`.
class SupervisorRewardEntity final
    : public RewardOfKind<SupervisorRewardEntity, RewardType::Supervisor> {
public:
    using RewardOfKind::RewardOfKind;
    // The name is taken as it comes; nothing here checks it against `CardType`, so the caller must
    // pass an exact one.
    SupervisorRewardEntity(int amount, std::string supervisorName)
        : RewardOfKind(amount), SupervisorName(std::move(supervisorName)) {}
    void Describe(Fields& fields) override;
    std::string GetRewardSubType() const override { return SupervisorName; }

    std::string SupervisorName;
};

// Holds an `IapId` like the piggy bank's reward, but also gives it as the sub-type.
class WeeklyOfferRewardEntity final
    : public RewardOfKind<WeeklyOfferRewardEntity, RewardType::WeeklyOffer> {
public:
    using RewardOfKind::RewardOfKind;
    WeeklyOfferRewardEntity(int amount, std::string iapId)
        : RewardOfKind(amount), IapId(std::move(iapId)) {}
    void Describe(Fields& fields) override;
    std::string GetRewardSubType() const override { return IapId; }

    std::string IapId;
};

// Its kind is `MergeCrate`, although the class and the bundle's slot say chest; look for that name
// in a switch over kinds.
class MergeChestRewardEntity final
    : public RewardOfKind<MergeChestRewardEntity, RewardType::MergeCrate> {
public:
    using RewardOfKind::RewardOfKind;
    // The type goes into the sub-type but not into `Equals`, so merge chests of any two types
    // compare equal.
    MergeChestRewardEntity(int amount, MergeChestType type) : RewardOfKind(amount), Type(type) {}
    void Describe(Fields& fields) override;
    std::string GetRewardSubType() const override { return NameOf(Type); }

    MergeChestType Type{};
};

// `RewardArray::GetArray` puts passes before the cards and lists them whatever their amount.
class GamePassRewardEntity final : public RewardOfKind<GamePassRewardEntity, RewardType::GamePass> {
public:
    using RewardOfKind::RewardOfKind;
    GamePassRewardEntity(int amount, Source::GamePassType gamePassType)
        : RewardOfKind(amount), GamePassType(gamePassType) {}
    void Describe(Fields& fields) override;
    std::string GetRewardSubType() const override { return NameOf(GamePassType); }

    Source::GamePassType GamePassType{};

private:
    // Passes of different types do not stack; two of the same type do, whatever their amounts.
    bool IsToldApartBySubType() const override { return true; }
};

} // namespace Source

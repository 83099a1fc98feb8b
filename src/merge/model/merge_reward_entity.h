// The rewards of the merge board: a bundle of gems, card chests, merge energy and board pieces,
// separate from the game's own reward bundle. Orders, the merge shop and its chests carry one in
// their balance data.
#pragma once

#include "cards/model/card_type.h"
#include "engine/data/media.h"
#include "merge/model/merge_element_type.h"

namespace Source {

class MergeElement;

ENGINE_ENUM(MergeRewardType, HardCurrency, CardsChest, MergeItem, MergeSpawner, MergeBox,
            MergeChest, MergeIncomeBooster, MergeEnergy);

// What a reward view shows.
struct MergeRewardItemData {
    Sprite Icon;
    int Amount = 0;
};

class MergeRewardEntity : public Object {
public:
    MergeRewardEntity() = default;
    explicit MergeRewardEntity(int amount) : Amount(amount) {}

    // The name of the entity's reward type.
    virtual std::string ToString() const { return NameOf(RewardType()); }
    virtual MergeRewardType RewardType() const = 0;
    virtual MergeRewardItemData GetRewardItemData() const = 0;
    virtual std::string GetRewardSubType() const = 0;
    // Shares nothing with this one.
    virtual Shared<MergeRewardEntity> Clone() const = 0;

    void Describe(Fields& fields);

    int Amount = 0;
};

// The base of the entities that give one board piece.
class MergeRewardEntity_BaseElement : public MergeRewardEntity {
public:
    using MergeRewardEntity::MergeRewardEntity;

    virtual std::string ClarifyType() const = 0;
    virtual MergeElementType ElementType() const = 0;
    // A new piece at (0, 0), not locked and without balance data; it is set up when placed.
    virtual Shared<MergeElement> GetMergeElement() const;

    MergeRewardItemData GetRewardItemData() const override;
    // The element kind's name, "_" and the sub-type name.
    std::string GetRewardSubType() const override;

    void Describe(Fields& fields);

    int Level = 0;
};

class MergeRewardEntity_HardCurrency final : public MergeRewardEntity {
public:
    using MergeRewardEntity::MergeRewardEntity;
    MergeRewardType RewardType() const override { return MergeRewardType::HardCurrency; }
    MergeRewardItemData GetRewardItemData() const override;
    std::string GetRewardSubType() const override { return {}; }
    Shared<MergeRewardEntity> Clone() const override;
};

class MergeRewardEntity_CardsChest final : public MergeRewardEntity {
public:
    using MergeRewardEntity::MergeRewardEntity;
    MergeRewardType RewardType() const override { return MergeRewardType::CardsChest; }
    MergeRewardItemData GetRewardItemData() const override;
    std::string GetRewardSubType() const override { return NameOf(RarityType); }
    Shared<MergeRewardEntity> Clone() const override;
    void Describe(Fields& fields);

    Source::RarityType RarityType{};
};

class MergeRewardEntity_MergeItem final : public MergeRewardEntity_BaseElement {
public:
    using MergeRewardEntity_BaseElement::MergeRewardEntity_BaseElement;
    MergeRewardType RewardType() const override { return MergeRewardType::MergeItem; }
    MergeElementType ElementType() const override { return MergeElementType::Item; }
    std::string ClarifyType() const override { return NameOf(ItemType); }
    Shared<MergeRewardEntity> Clone() const override;
    void Describe(Fields& fields);

    MergeItemType ItemType{};
};

// Spawners, boxes and chests may name a first-time drop table in `CustomInfo`.
class MergeRewardEntity_MergeSpawner final : public MergeRewardEntity_BaseElement {
public:
    using MergeRewardEntity_BaseElement::MergeRewardEntity_BaseElement;
    MergeRewardType RewardType() const override { return MergeRewardType::MergeSpawner; }
    MergeElementType ElementType() const override { return MergeElementType::Spawner; }
    std::string ClarifyType() const override { return NameOf(SpawnerType); }
    Shared<MergeElement> GetMergeElement() const override;
    Shared<MergeRewardEntity> Clone() const override;
    void Describe(Fields& fields);

    MergeSpawnerType SpawnerType{};
    std::optional<std::string> CustomInfo;
};

class MergeRewardEntity_MergeBox final : public MergeRewardEntity_BaseElement {
public:
    using MergeRewardEntity_BaseElement::MergeRewardEntity_BaseElement;
    MergeRewardType RewardType() const override { return MergeRewardType::MergeBox; }
    MergeElementType ElementType() const override { return MergeElementType::Box; }
    std::string ClarifyType() const override { return NameOf(BoxType); }
    Shared<MergeElement> GetMergeElement() const override;
    Shared<MergeRewardEntity> Clone() const override;
    void Describe(Fields& fields);

    MergeBoxType BoxType{};
    std::optional<std::string> CustomInfo;
};

class MergeRewardEntity_MergeChest final : public MergeRewardEntity_BaseElement {
public:
    using MergeRewardEntity_BaseElement::MergeRewardEntity_BaseElement;
    MergeRewardType RewardType() const override { return MergeRewardType::MergeChest; }
    MergeElementType ElementType() const override { return MergeElementType::Chest; }
    std::string ClarifyType() const override { return NameOf(ChestType); }
    Shared<MergeElement> GetMergeElement() const override;
    Shared<MergeRewardEntity> Clone() const override;
    void Describe(Fields& fields);

    MergeChestType ChestType{};
    std::optional<std::string> CustomInfo;
};

class MergeRewardEntity_MergeIncomeBooster final : public MergeRewardEntity_BaseElement {
public:
    using MergeRewardEntity_BaseElement::MergeRewardEntity_BaseElement;
    MergeRewardType RewardType() const override { return MergeRewardType::MergeIncomeBooster; }
    MergeElementType ElementType() const override { return MergeElementType::IncomeBooster; }
    std::string ClarifyType() const override { return NameOf(BoosterType); }
    Shared<MergeRewardEntity> Clone() const override;
    void Describe(Fields& fields);

    MergeIncomeBoosterType BoosterType{};
};

// Merge energy; its `Amount` is the energy.
class MergeEnergyRewardEntity final : public MergeRewardEntity_BaseElement {
public:
    using MergeRewardEntity_BaseElement::MergeRewardEntity_BaseElement;
    MergeRewardType RewardType() const override { return MergeRewardType::MergeEnergy; }
    MergeElementType ElementType() const override { return MergeElementType::IncomeBooster; }
    std::string ClarifyType() const override { return NameOf(BoosterType); }
    MergeRewardItemData GetRewardItemData() const override;
    Shared<MergeRewardEntity> Clone() const override;
    void Describe(Fields& fields);

    MergeIncomeBoosterType BoosterType{};
};

class MergeRewardArray {
public:
    MergeRewardArray() = default;
    // An empty bundle with a copy of `entity`.
    explicit MergeRewardArray(const MergeRewardEntity& entity);

    // Gems and energy add to the bundle's single entity of their kind; any other entity itself,
    // not a copy, joins its list.
    void AddedRewardEntity(const Shared<MergeRewardEntity>& entity);
    // The bundle's own entities, in a fixed order: gems, card chests, items, spawners, boxes,
    // chests, boosters and energy. A list is left out only when all of its amounts are 0.
    List<Shared<MergeRewardEntity>> GetArray() const;

    void Describe(Fields& fields);

    Shared<MergeRewardEntity_HardCurrency> HardCurrency = Make<MergeRewardEntity_HardCurrency>();
    List<Shared<MergeRewardEntity_CardsChest>> CardChests;
    List<Shared<MergeRewardEntity_MergeItem>> MergeItems;
    List<Shared<MergeRewardEntity_MergeSpawner>> MergeSpawners;
    List<Shared<MergeRewardEntity_MergeBox>> MergeBoxes;
    List<Shared<MergeRewardEntity_MergeChest>> MergeChests;
    List<Shared<MergeRewardEntity_MergeIncomeBooster>> MergeIncomeBoosters;
    Shared<MergeEnergyRewardEntity> MergeEnergy = Make<MergeEnergyRewardEntity>();
};

} // namespace Source

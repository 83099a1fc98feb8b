/*
 * Implements the merge board's reward entities and the bundle that gathers them. An entity that
 * gives a piece supplies its kind and sub-type through virtual methods, from which the shared base
 * builds the piece, its icon and its sub-type name. The bundle sorts incoming entities by reward
 * type, adding up gems and energy and listing the rest, and GetArray flattens it again for whoever
 * shows or grants the rewards. The Describe methods name the fields for serialization.
 */
#include "merge/model/merge_reward_entity.h"

#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "merge/model/merge_factory.h"
#include "merge/model/merge_icons_settings.h"

namespace Source {
namespace {

// T must be the entity's concrete class, which is why each class has its own Clone: called with a
// base type, the copy would lose the derived fields.
template <class T> Shared<MergeRewardEntity> CloneOf(const T& entity) {
    return Make<T>(DeepCopy(entity));
}

// Pieces of such an entity carry its first-time drop table.
Shared<MergeElement> WithFtueTable(Shared<MergeElement> element,
                                   const std::optional<std::string>& table) {
    // A piece that is no spawner comes back unchanged. An absent table is passed on too, so the
    // spawner is told explicitly that it has none.
    if (const auto spawner = element.As<IMergeSpawner>()) spawner->SetFtueSpawnerId(table);
    return element;
}

// False for an empty list; one amount other than 0 is enough.
template <class T> bool AnyAmount(const List<Shared<T>>& entities) {
    return entities.Any([](const Shared<T>& entity) { return entity->Amount != 0; });
}

template <class T>
void AddAll(List<Shared<MergeRewardEntity>>& array, const List<Shared<T>>& list) {
    // The list goes in whole or not at all: amounts 0 and 2 add both entities, 0 and 0 add
    // neither. Receivers can therefore meet an entity whose amount is 0.
    if (!AnyAmount(list)) return;
    for (const Shared<T>& entity : list) array.Add(entity);
}

} // namespace

// Derived classes that add fields call their base's Describe first, or the amount would be missing
// from their data. The gem entity adds none and uses this one as it is.
void MergeRewardEntity::Describe(Fields& fields) { fields("Amount", Amount); }

void MergeRewardEntity_BaseElement::Describe(Fields& fields) {
    MergeRewardEntity::Describe(fields);
    fields("Level", Level);
}

Shared<MergeElement> MergeRewardEntity_BaseElement::GetMergeElement() const {
    // Amount plays no part: one call makes one piece, whether the amount is 1 or 5.
    return MergeFactory::CreateElement(
        {.ElementType = ElementType(), .ClarifyType = ClarifyType(), .Level = Level}, {0, 0});
}

MergeRewardItemData MergeRewardEntity_BaseElement::GetRewardItemData() const {
    // Builds a whole piece just to ask for its icon, on each call. The call is virtual, so
    // spawners, boxes and chests go through their own version.
    return {.Icon = GetMergeElement()->GetIcon(), .Amount = Amount};
}

std::string MergeRewardEntity_BaseElement::GetRewardSubType() const {
    // An item reward whose sub-type is named X gives "Item_X".
    return NameOf(ElementType()) + "_" + ClarifyType();
}

MergeRewardItemData MergeRewardEntity_HardCurrency::GetRewardItemData() const {
    return {.Icon = IconOf(Get::Settings().IconSettings->CurrencyIcons, CurrencyType::Hard),
            .Amount = Amount};
}

Shared<MergeRewardEntity> MergeRewardEntity_HardCurrency::Clone() const { return CloneOf(*this); }

MergeRewardItemData MergeRewardEntity_CardsChest::GetRewardItemData() const {
    return {.Icon = IconOf(Get::Settings().IconSettings->PetChestIcons, RarityType),
            .Amount = Amount};
}

Shared<MergeRewardEntity> MergeRewardEntity_CardsChest::Clone() const { return CloneOf(*this); }

void MergeRewardEntity_CardsChest::Describe(Fields& fields) {
    MergeRewardEntity::Describe(fields);
    fields("RarityType", RarityType);
}

Shared<MergeRewardEntity> MergeRewardEntity_MergeItem::Clone() const { return CloneOf(*this); }

void MergeRewardEntity_MergeItem::Describe(Fields& fields) {
    MergeRewardEntity_BaseElement::Describe(fields);
    fields("ItemType", ItemType);
}

Shared<MergeElement> MergeRewardEntity_MergeSpawner::GetMergeElement() const {
    // The base is named explicitly, since a plain call would come back to this override without
    // end. The table is set after the factory has made the piece.
    return WithFtueTable(MergeRewardEntity_BaseElement::GetMergeElement(), CustomInfo);
}

Shared<MergeRewardEntity> MergeRewardEntity_MergeSpawner::Clone() const { return CloneOf(*this); }

void MergeRewardEntity_MergeSpawner::Describe(Fields& fields) {
    MergeRewardEntity_BaseElement::Describe(fields);
    HARTHOLD_FIELDS(fields, SpawnerType, CustomInfo);
}

Shared<MergeElement> MergeRewardEntity_MergeBox::GetMergeElement() const {
    return WithFtueTable(MergeRewardEntity_BaseElement::GetMergeElement(), CustomInfo);
}

Shared<MergeRewardEntity> MergeRewardEntity_MergeBox::Clone() const { return CloneOf(*this); }

void MergeRewardEntity_MergeBox::Describe(Fields& fields) {
    MergeRewardEntity_BaseElement::Describe(fields);
    HARTHOLD_FIELDS(fields, BoxType, CustomInfo);
}

Shared<MergeElement> MergeRewardEntity_MergeChest::GetMergeElement() const {
    return WithFtueTable(MergeRewardEntity_BaseElement::GetMergeElement(), CustomInfo);
}

Shared<MergeRewardEntity> MergeRewardEntity_MergeChest::Clone() const { return CloneOf(*this); }

void MergeRewardEntity_MergeChest::Describe(Fields& fields) {
    MergeRewardEntity_BaseElement::Describe(fields);
    HARTHOLD_FIELDS(fields, ChestType, CustomInfo);
}

Shared<MergeRewardEntity> MergeRewardEntity_MergeIncomeBooster::Clone() const {
    return CloneOf(*this);
}

void MergeRewardEntity_MergeIncomeBooster::Describe(Fields& fields) {
    MergeRewardEntity_BaseElement::Describe(fields);
    fields("BoosterType", BoosterType);
}

MergeRewardItemData MergeEnergyRewardEntity::GetRewardItemData() const {
    // Replaces the base's way, which would build an income booster piece and show that piece's
    // icon instead of the energy's.
    return {.Icon = Get::Settings().MergeIconsSettings->MergeEnergyIcon, .Amount = Amount};
}

Shared<MergeRewardEntity> MergeEnergyRewardEntity::Clone() const { return CloneOf(*this); }

void MergeEnergyRewardEntity::Describe(Fields& fields) {
    MergeRewardEntity_BaseElement::Describe(fields);
    fields("BoosterType", BoosterType);
}

MergeRewardArray::MergeRewardArray(const MergeRewardEntity& entity) {
    // The copy matters for the listed kinds, which keep the very entity they are given: without
    // it, a later change to the caller's entity would show in the bundle.
    AddedRewardEntity(entity.Clone());
}

void MergeRewardArray::AddedRewardEntity(const Shared<MergeRewardEntity>& entity) {
    // The casts below rely on each final class returning its own fixed reward type. A new type
    // needs a case here, a list in the bundle, and a line in both GetArray and Describe.
    switch (entity->RewardType()) {
    // Only the amount is taken over: 10 gems and then 5 leave one entity of 15, while two card
    // chests stay two entries.
    case MergeRewardType::HardCurrency: HardCurrency->Amount += entity->Amount; return;
    case MergeRewardType::MergeEnergy: MergeEnergy->Amount += entity->Amount; return;
    case MergeRewardType::CardsChest:
        return CardChests.Add(entity.As<MergeRewardEntity_CardsChest>());
    case MergeRewardType::MergeItem:
        return MergeItems.Add(entity.As<MergeRewardEntity_MergeItem>());
    case MergeRewardType::MergeSpawner:
        return MergeSpawners.Add(entity.As<MergeRewardEntity_MergeSpawner>());
    case MergeRewardType::MergeBox: return MergeBoxes.Add(entity.As<MergeRewardEntity_MergeBox>());
    case MergeRewardType::MergeChest:
        return MergeChests.Add(entity.As<MergeRewardEntity_MergeChest>());
    case MergeRewardType::MergeIncomeBooster:
        return MergeIncomeBoosters.Add(entity.As<MergeRewardEntity_MergeIncomeBooster>());
    }
}

List<Shared<MergeRewardEntity>> MergeRewardArray::GetArray() const {
    List<Shared<MergeRewardEntity>> array;
    // A single entity that is null or has amount 0 is left out. What is returned is shared with
    // the bundle, so changing an amount through the array changes the bundle too.
    if (HardCurrency && HardCurrency->Amount != 0) array.Add(HardCurrency);
    AddAll(array, CardChests);
    AddAll(array, MergeItems);
    AddAll(array, MergeSpawners);
    AddAll(array, MergeBoxes);
    AddAll(array, MergeChests);
    AddAll(array, MergeIncomeBoosters);
    if (MergeEnergy && MergeEnergy->Amount != 0) array.Add(MergeEnergy);
    return array;
}

void MergeRewardArray::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, HardCurrency, CardChests, MergeItems, MergeSpawners, MergeBoxes,
                    MergeChests, MergeIncomeBoosters, MergeEnergy);
}

} // namespace Source

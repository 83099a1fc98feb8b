/*
 * Builds board pieces and piece rewards, choosing the class by a switch on the kind. For spawn
 * records, the templates turn the sub-type's name into the enum of that class, and the level is
 * taken over as it stands. CreateOfType works from a bare number instead and sets no fields on
 * what it makes.
 */
#include "merge/model/merge_factory.h"

namespace Source::MergeFactory {
namespace {

// The parsed value's name must equal the given text exactly, so were "2" parsed as Vegetables, it
// would still be refused. An absent sub-type throws as well, because no name equals an empty
// optional. "None" is a name like the others and passes.
template <class E> E SubType(const MergeSpawnData& data) {
    const std::optional<E> value = ParseEnum<E>(data.ClarifyType.value_or(""));
    // Only names count: a number's text is no sub-type.
    if (!value || NameOf(*value) != data.ClarifyType) {
        throw FormatError(Format("No {0} is named \"{1}\"", EnumTableOf(E{}).Name(),
                                 data.ClarifyType.value_or("")));
    }
    return *value;
}

// Sets the sub-type while the pointer still has the concrete class; CreateElement then fills in
// what the kinds share.
template <class T, class E> Shared<MergeElement> Typed(const MergeSpawnData& data) {
    const auto element = Make<T>();
    element->Type = SubType<E>(data);
    return element;
}

// Each reward class has its own name for the sub-type field, so the caller passes a pointer to the
// member to fill, such as ItemType for items.
template <class T, class E, class Field>
Shared<MergeRewardEntity> Reward(const MergeSpawnData& data, Field T::* field) {
    const auto reward = Make<T>(1);
    reward.Get()->*field = SubType<E>(data);
    reward->Level = data.Level;
    return reward;
}

} // namespace

Shared<MergeElement> CreateElement(const MergeSpawnData& data, GridPosition position) {
    Shared<MergeElement> element;
    switch (data.ElementType) {
    case MergeElementType::Item: element = Typed<MergeItem, MergeItemType>(data); break;
    case MergeElementType::Spawner: element = Typed<MergeSpawner, MergeSpawnerType>(data); break;
    case MergeElementType::Box: element = Typed<MergeBox, MergeBoxType>(data); break;
    case MergeElementType::Chest: element = Typed<MergeChest, MergeChestType>(data); break;
    case MergeElementType::IncomeBooster:
        element = Typed<MergeIncomeBooster, MergeIncomeBoosterType>(data);
        break;
    case MergeElementType::Empty:
    // A bubble becomes a plain element here, whereas CreateOfType makes a MergeBubble.
    case MergeElementType::Bubble: element = Make<MergeElement>(); break;
    }
    // Still null only if the kind's value lies outside the enum, so that no case matched.
    if (!element) throw ArgumentError(Format("Unknown type {0}", data.ElementType));
    element->Index = position;
    element->Level = data.Level;
    if (data.ElementType != MergeElementType::Empty && data.ElementType != MergeElementType::Bubble)
        element->IsLocked = data.IsLocked;
    return element;
}

// The type comes as an enum, so nothing is parsed and no name can be refused. Index is not set
// here.
Shared<MergeItem> CreateItem(MergeItemType type, int level) {
    const auto item = Make<MergeItem>();
    item->Type = type;
    item->Level = level;
    return item;
}

Shared<MergeRewardEntity> CreateRewardFromSpawnData(const MergeSpawnData& data) {
    switch (data.ElementType) {
    case MergeElementType::Item:
        return Reward<MergeRewardEntity_MergeItem, MergeItemType>(
            data, &MergeRewardEntity_MergeItem::ItemType);
    case MergeElementType::Spawner:
        return Reward<MergeRewardEntity_MergeSpawner, MergeSpawnerType>(
            data, &MergeRewardEntity_MergeSpawner::SpawnerType);
    case MergeElementType::Box:
        return Reward<MergeRewardEntity_MergeBox, MergeBoxType>(
            data, &MergeRewardEntity_MergeBox::BoxType);
    case MergeElementType::Chest:
        return Reward<MergeRewardEntity_MergeChest, MergeChestType>(
            data, &MergeRewardEntity_MergeChest::ChestType);
    case MergeElementType::IncomeBooster:
        return Reward<MergeRewardEntity_MergeIncomeBooster, MergeIncomeBoosterType>(
            data, &MergeRewardEntity_MergeIncomeBooster::BoosterType);
    case MergeElementType::Empty:
    case MergeElementType::Bubble: return nullptr;
    }
    // A kind outside the enum gives null here, while CreateElement throws for it.
    return nullptr;
}

Shared<MergeElement> CreateOfType(int elementType) {
    // The cast checks nothing: a number that no kind has matches no case and reaches the throw,
    // which reports that number.
    switch (static_cast<MergeElementType>(elementType)) {
    case MergeElementType::Empty: return Make<MergeElement>();
    case MergeElementType::Item: return Make<MergeItem>();
    case MergeElementType::Spawner: return Make<MergeSpawner>();
    case MergeElementType::Box: return Make<MergeBox>();
    case MergeElementType::Bubble: return Make<MergeBubble>();
    case MergeElementType::Chest: return Make<MergeChest>();
    case MergeElementType::IncomeBooster: return Make<MergeIncomeBooster>();
    }
    throw FormatError(Format("Unknown type {0}", elementType));
}

} // namespace Source::MergeFactory

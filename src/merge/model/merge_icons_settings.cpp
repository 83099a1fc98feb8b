/*
 * Holds the icon chains of the merge pieces and looks them up by kind and sub-type name. OnLoaded
 * goes through the pictures and throws on the first emoji. Later lookups go through FindChain,
 * which picks the list for the kind; a chain that isn't found ends as an empty list or an empty
 * sprite, not as an error.
 */
#include "merge/model/merge_icons_settings.h"

#include "merge/model/merge_element.h"

namespace Source {
namespace {

// Compares names, not enum values, because the sub-type comes as text. An absent sub-type equals
// no name and finds nothing. The result points to an entry of the list, so it must not be kept
// past a change to that list.
template <class Entry, class Key>
const MergeElementsIcons* FirstOf(const List<Entry>& entries, Key Entry::* key,
                                  const std::optional<std::string>& subType) {
    const Entry* found =
        entries.Find([&](const Entry& entry) { return NameOf(entry.*key) == subType; });
    return found;
}

// The message names the list, the chain's sub-type and the icon, so that the wrong entry can be
// found in the data.
template <class Entry, class Key>
void RefuseEmoji(const List<Entry>& chains, Key Entry::* key, std::string_view field) {
    for (const Entry& chain : chains) {
        for (const Sprite& icon : chain.LevelIcons) {
            if (icon.IsEmoji())
                throw FormatError(Format("{0} of {1}: \"{2}\" is an emoji, not a picture", field,
                                         NameOf(chain.*key), icon.Name));
        }
    }
}

} // namespace

void MergeElementsIcons::Describe(Fields& fields) { fields("LevelIcons", LevelIcons); }

Sprite MergeElementsIcons::GetIconForLevel(int level) const {
    if (LevelIcons.IsEmpty()) return {};
    // Levels count from 1 and the list from 0: with three icons, level 2 takes index 1 and level 5
    // the last icon. The level must be at least 1, since only the upper end is clamped.
    return level > LevelIcons.Count() ? LevelIcons.Last() : LevelIcons[level - 1];
}

void MergeItemIcons::Describe(Fields& fields) {
    fields("ItemType", ItemType);
    // This Describe hides the base's, so without the explicit call LevelIcons would be left out.
    // The same holds for the other four kinds.
    MergeElementsIcons::Describe(fields);
}

void MergeSpawnerIcons::Describe(Fields& fields) {
    fields("SpawnerType", SpawnerType);
    MergeElementsIcons::Describe(fields);
}

void MergeBoxIcons::Describe(Fields& fields) {
    fields("BoxType", BoxType);
    MergeElementsIcons::Describe(fields);
}

void MergeChestIcons::Describe(Fields& fields) {
    fields("ChestType", ChestType);
    MergeElementsIcons::Describe(fields);
}

void MergeIncomeBoosterIcons::Describe(Fields& fields) {
    fields("IncomeBoosterType", IncomeBoosterType);
    MergeElementsIcons::Describe(fields);
}

void MergeIconsSettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, MergeEnergyIcon, ItemIcons, SpawnerIcons, BoxIcons, ChestIcons,
                    IncomeBoosterIcons);
}

void MergeIconsSettings::OnLoaded() {
    // The energy icon belongs to no chain, so RefuseEmoji would not reach it.
    if (MergeEnergyIcon.IsEmoji())
        throw FormatError(
            Format("MergeEnergyIcon: \"{0}\" is an emoji, not a picture", MergeEnergyIcon.Name));
    RefuseEmoji(ItemIcons, &MergeItemIcons::ItemType, "ItemIcons");
    RefuseEmoji(SpawnerIcons, &MergeSpawnerIcons::SpawnerType, "SpawnerIcons");
    RefuseEmoji(BoxIcons, &MergeBoxIcons::BoxType, "BoxIcons");
    RefuseEmoji(ChestIcons, &MergeChestIcons::ChestType, "ChestIcons");
    RefuseEmoji(IncomeBoosterIcons, &MergeIncomeBoosterIcons::IncomeBoosterType,
                "IncomeBoosterIcons");
}

const MergeElementsIcons*
MergeIconsSettings::FindChain(MergeElementType kind,
                              const std::optional<std::string>& subType) const {
    // The lists have different entry types, so each case passes its own list and key member; the
    // shared base is what lets them return one pointer type.
    switch (kind) {
    case MergeElementType::Item: return FirstOf(ItemIcons, &MergeItemIcons::ItemType, subType);
    case MergeElementType::Spawner:
        return FirstOf(SpawnerIcons, &MergeSpawnerIcons::SpawnerType, subType);
    case MergeElementType::Box: return FirstOf(BoxIcons, &MergeBoxIcons::BoxType, subType);
    case MergeElementType::Chest: return FirstOf(ChestIcons, &MergeChestIcons::ChestType, subType);
    case MergeElementType::IncomeBooster:
        return FirstOf(IncomeBoosterIcons, &MergeIncomeBoosterIcons::IncomeBoosterType, subType);
    case MergeElementType::Empty:
    case MergeElementType::Bubble: return nullptr;
    }
    return nullptr;
}

// The element's level plays no part: the icons of the whole chain are returned.
List<Sprite> MergeIconsSettings::GetChainIcons(const MergeElement& element) const {
    const MergeElementsIcons* chain = FindChain(element.ElementType(), element.ClarifyType());
    return chain ? chain->LevelIcons : List<Sprite>();
}

// A record of level 9 on a chain of four icons gets the fourth. A missing chain and an empty one
// both give an empty sprite, so the caller can't tell them apart.
Sprite MergeIconsSettings::GetIconFromSpawnData(const MergeSpawnData& data) const {
    const MergeElementsIcons* chain = FindChain(data.ElementType, data.ClarifyType);
    return chain ? chain->GetIconForLevel(data.Level) : Sprite();
}

} // namespace Source

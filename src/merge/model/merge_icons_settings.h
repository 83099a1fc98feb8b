// The pictures of the merge board: for each kind of piece and each of its sub-types one chain of
// icons, level 1 first, and the icon of merge energy.
#pragma once

#include "engine/data/media.h"
#include "merge/model/merge_spawn_data.h"

namespace Source {

class MergeElement;

struct MergeElementsIcons {
    void Describe(Fields& fields);
    // The icon of that level, or the last one above the chain's end; empty for an empty chain.
    Sprite GetIconForLevel(int level) const;

    List<Sprite> LevelIcons;
};

struct MergeItemIcons : MergeElementsIcons {
    void Describe(Fields& fields);
    MergeItemType ItemType{};
};
struct MergeSpawnerIcons : MergeElementsIcons {
    void Describe(Fields& fields);
    MergeSpawnerType SpawnerType{};
};
struct MergeBoxIcons : MergeElementsIcons {
    void Describe(Fields& fields);
    MergeBoxType BoxType{};
};
struct MergeChestIcons : MergeElementsIcons {
    void Describe(Fields& fields);
    MergeChestType ChestType{};
};
struct MergeIncomeBoosterIcons : MergeElementsIcons {
    void Describe(Fields& fields);
    MergeIncomeBoosterType IncomeBoosterType{};
};

class MergeIconsSettings : public Asset {
public:
    void Describe(Fields& fields) override;
    // Refuses an emoji: the pieces are drawn in the game's own style, like the inns.
    void OnLoaded() override;

    // The first chain of that kind whose sub-type has that name; empty when there is none, and
    // for empty cells and bubbles.
    const MergeElementsIcons* FindChain(MergeElementType kind,
                                        const std::optional<std::string>& subType) const;
    // The chain of the element's kind and sub-type; an empty list when there is none.
    List<Sprite> GetChainIcons(const MergeElement& element) const;
    Sprite GetIconFromSpawnData(const MergeSpawnData& data) const;

    Sprite MergeEnergyIcon;
    List<MergeItemIcons> ItemIcons;
    List<MergeSpawnerIcons> SpawnerIcons;
    List<MergeBoxIcons> BoxIcons;
    List<MergeChestIcons> ChestIcons;
    List<MergeIncomeBoosterIcons> IncomeBoosterIcons;
};

} // namespace Source

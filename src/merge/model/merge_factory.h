// Makes pieces and piece rewards from the records that name them.
#pragma once

#include "merge/model/merge_element.h"

namespace Source::MergeFactory {

// An item, spawner, box, chest or booster of the named sub-type; any other kind gives an empty
// cell. The piece has no balance record yet: the caller initialises it. A sub-type that the kind
// lacks throws.
Shared<MergeElement> CreateElement(const MergeSpawnData& data, GridPosition position = {});
Shared<MergeItem> CreateItem(MergeItemType type, int level);
// One piece of the data's kind, sub-type and level; empty for empty cells and bubbles.
Shared<MergeRewardEntity> CreateRewardFromSpawnData(const MergeSpawnData& data);
// A fresh element of the class that the saved "element_type" names; throws for any other.
Shared<MergeElement> CreateOfType(int elementType);

} // namespace Source::MergeFactory

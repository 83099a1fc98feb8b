// What can lie on a cell of the merge board.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(MergeElementType, Empty, Item, Spawner, Box, Bubble, Chest, IncomeBooster);

ENGINE_ENUM(MergeChestType, None, SmallChest, MediumChest, LargeChest);

} // namespace Source

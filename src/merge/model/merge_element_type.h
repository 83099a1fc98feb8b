// What can lie on a cell of the merge board, and the kinds of each piece.
#pragma once

#include "core/prelude.h"
#include "engine/data/codec.h"

namespace Source {

ENGINE_ENUM(MergeElementType, Empty, Item, Spawner, Box, Bubble, Chest, IncomeBooster);

ENGINE_ENUM(MergeItemType, None, Beer, Vegetables, Food, Desserts, Cloth, Needlework, Weapons,
            Tools, Wood, Glass);
ENGINE_ENUM(MergeSpawnerType, None, GardenSpawner, FoodSpawner, LoomSpawner, ForgeSpawner,
            MaterialsSpawner);
ENGINE_ENUM(MergeBoxType, None, GardenBox, FoodBox, ClothBox, ForgeBox, MaterialsBox);
ENGINE_ENUM(MergeChestType, None, SmallChest, MediumChest, LargeChest);
ENGINE_ENUM(MergeIncomeBoosterType, None, Gold, Beer, Bread);

ENGINE_ENUM(MergeSpawnerState, CannotSpawn, CanSpawn, OnCooldown);

// A cell of the board: `x` runs along the first dimension of the grid and `y` along the second.
// Saved as {"x": .., "y": ..}; a missing or null position reads as (0, 0).
struct GridPosition : Vec2Int {
    GridPosition() = default;
    GridPosition(int x, int y) : Vec2Int{x, y} {}
    GridPosition(Vec2Int value) : Vec2Int(value) {}
    bool operator==(const GridPosition&) const = default;
};

} // namespace Source

namespace Engine {
ENGINE_VALUE_CODEC(Source::GridPosition);
}

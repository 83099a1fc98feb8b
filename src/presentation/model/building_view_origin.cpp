/*
 * Answers price and progress questions from a building's level tables and the levels bought so
 * far.
 */
#include "presentation/model/building_view_origin.h"

namespace Source {

// Levels count from 0, so level 0 gives the price of the first purchase. The level must be below
// the table's size.
int BuildingViewOrigin::GetBuildingUpgradeCostForLevel(const std::string& id, int level) const {
    return UpgradeLevels.At(id)[level]->Info.PurchasePrice;
}

int BuildingViewOrigin::GetBuildingUpgradeCumulativeCostToMaxLevel(const std::string& id,
                                                                   int startLevel) const {
    std::int64_t cost = 0;
    for (int level = startLevel; level < UpgradeLevels.At(id).Count(); ++level) {
        // Goes through the virtual method, so a room's card discounts are included. Prices of 100,
        // 200 and 400 from level 1 give 600; starting at the table's size gives 0.
        cost += GetBuildingUpgradeCostForLevel(id, level);
    }
    // Summed in 64 bits and clamped, so a huge total stops at the int limit instead of
    // overflowing.
    return static_cast<int>(Clamp<std::int64_t>(cost, INT32_MIN, INT32_MAX));
}

bool BuildingViewOrigin::IsUpgradeMaxLevel(const std::string& upgradeId) const {
    // With three levels, 3 is the maximum and 2 is not; an empty table counts as maxed.
    return Upgrades.At(upgradeId) >= UpgradeLevels.At(upgradeId).Count();
}

float BuildingViewOrigin::GetFullUpgradesProgress(bool countPremium) const {
    int bought = 0;
    int total = 0;
    for (const auto& [id, levels] : UpgradeLevels) {
        const int leftOut = levels.CountIf(
            [&](const auto& level) { return !countPremium && level->Info.HardCurrency; });
        total += levels.Count() - leftOut;
        if (leftOut == 0) bought += Upgrades.GetOr(id);
    }
    return static_cast<float>(bought) / static_cast<float>(total);
}

} // namespace Source

// The balance records of an upgrade and its levels, and a level as the bonuses change it.
#pragma once

#include "world/model/building_types.h"

namespace Source {

using BuildingUpgradeStatsDictionary = Map<BuildingPrimaryStatType, float>;

struct BuildingUpgradeLevelInfo {
    int PurchasePrice = 0;
    bool HardCurrency = false;
    // The upgrade's whole contribution at this level, not an increment. A missing stat is 0.
    BuildingUpgradeStatsDictionary Stats;
    int PrestigeLevel = 0;
    // The level survives a prestige reset.
    bool IsPermanent = false;

    void Describe(Fields& fields);
};

using BuildingUpgradeLevelsList = List<BuildingUpgradeLevelInfo>;

struct BuildingUpgradeEconomy {
    std::string Id;
    int StartLevel = 0;
    std::string IconId;
    // Level 1 comes first, and levels that need more prestige come last.
    BuildingUpgradeLevelsList Levels;
    int Index = 0;

    // 0 at level 0.
    float StatAt(int level, BuildingPrimaryStatType stat) const;

    void Describe(Fields& fields);
};

class BuildingUpgradeLevelInfoWrapper {
public:
    explicit BuildingUpgradeLevelInfoWrapper(BuildingUpgradeLevelInfo info);

    void SetPetBonusValue(BuildingPrimaryStatType stat, float value);
    void SetTotalBuildingBonus(BuildingPrimaryStatType stat, float value);
    void RecalculateStats();

    BuildingUpgradeLevelInfo Info;
    // Empty until the first recalculation.
    BuildingUpgradeStatsDictionary StatsWithBonuses;

private:
    BuildingUpgradeStatsDictionary _petBonusValues;
    BuildingUpgradeStatsDictionary _totalBonusValues;
};

} // namespace Source

/*
 * Reads an upgrade's stats by level and works out what the bonuses make of them. The bonus setters
 * only store their values, so StatsWithBonuses stays as it was until RecalculateStats runs again.
 */
#include "world/model/building_upgrade_economy.h"

#include "engine/data/codec.h"

namespace Source {

void BuildingUpgradeLevelInfo::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, PurchasePrice, HardCurrency, Stats, PrestigeLevel, IsPermanent);
}

float BuildingUpgradeEconomy::StatAt(int level, BuildingPrimaryStatType stat) const {
    // Levels count from 1, so level 2 reads Levels[1]. The level must not exceed the size of the
    // list.
    return level > 0 ? Levels[level - 1].Stats.GetOr(stat) : 0.0f;
}

void BuildingUpgradeEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Id, StartLevel, IconId, Levels, Index);
}

BuildingUpgradeLevelInfoWrapper::BuildingUpgradeLevelInfoWrapper(BuildingUpgradeLevelInfo info)
    : Info(std::move(info)) {}

void BuildingUpgradeLevelInfoWrapper::SetPetBonusValue(BuildingPrimaryStatType stat, float value) {
    _petBonusValues.Set(stat, value);
}

void BuildingUpgradeLevelInfoWrapper::SetTotalBuildingBonus(BuildingPrimaryStatType stat,
                                                            float value) {
    _totalBonusValues.Set(stat, value);
}

void BuildingUpgradeLevelInfoWrapper::RecalculateStats() {
    for (const auto& [stat, value] : Info.Stats) {
        // Bonuses are fractions and multiply each other: 100 with 0.2 from pets and 0.5 in total
        // becomes 120, then 180.
        const float withPets = value * (1 + _petBonusValues.GetOr(stat));
        StatsWithBonuses.Set(stat, (1 + _totalBonusValues.GetOr(stat)) * withPets);
    }
}

} // namespace Source

// How a building's stats follow from its base values, its upgrade levels and the bonuses.

#include "core/settings/settings_linker.h"
#include "state/income/earnings_multiplier_service.h"
#include "world/buildings/building.h"
#include "world/buildings/card_bonuses.h"

namespace Source {

// Gives each primary stat a zero entry in all three tables before anything is added. InitBaseStats
// has to come last, because AddBaseStat adds to an entry that must already exist.
void Building::InitStats() {
    for (const BuildingPrimaryStatType type : ValuesOf<BuildingPrimaryStatType>()) {
        _baseStats.Add(type, 0);
        _primaryStats.Add(type, 0);
        _viewOrigin->PrimaryStats.Add(type, 0);
    }
    InitBaseStats();
}

void Building::InitBaseStats() {
    AddBaseStat(BuildingPrimaryStatType::Consumption,
                static_cast<float>(_economy->BaseConsumption));
}

// Adds to the base value instead of replacing it, so 5 and then 3 give 8. The primary stats follow
// at the next RecalculateStats.
void Building::AddBaseStat(BuildingPrimaryStatType type, float value) {
    _baseStats.At(type) += value;
}

// The two bonuses are summed, not multiplied: 0.1 and 0.05 give 0.15 in a regular location, and
// 0.1 elsewhere.
float Building::GetTotalPetBuildingBonus() const {
    const float bonus = CardBonuses::Of(CardBonusType::TotalIncome);
    const bool isRegular = Get::ViewVars().CurrentLocationType.Value() == LocationType::Regular;
    return isRegular ? bonus + CardBonuses::Of(CardBonusType::PrestigeCardBonus) : bonus;
}

// Writes the bonuses into the level objects themselves, although the building is const here.
// RecalculateStats must follow both setters, since StatsWithBonuses is read afterwards.
void Building::ApplyIncomeBonuses(const std::string& upgradeId,
                                  const BuildingViewOrigin::LevelTable& levels) const {
    constexpr auto income = BuildingPrimaryStatType::Income;
    const float total = GetTotalPetBuildingBonus();
    const float pet =
        Get::Service<CardBonusService>()->GetBuildingUpgradeStatBonus(upgradeId, income);
    for (const Shared<BuildingUpgradeLevelInfoWrapper>& level : levels) {
        level->SetPetBonusValue(income, pet);
        level->SetTotalBuildingBonus(income, total);
        level->RecalculateStats();
    }
}

// Works on a copy of the base stats, so repeated calls do not pile bonuses up. The supervisor's
// bonus scales base income only: a base of 100 with 0.2 gives 120, and an upgrade worth 30 then
// makes 150, not 156.
void Building::RecalculateStats() {
    BuildingUpgradeStatsDictionary stats = _baseStats;
    stats.At(BuildingPrimaryStatType::Income) *= 1 + GetSupervisorIncomeBonus();
    for (const auto& [upgradeId, level] : _activeUpgradeLevels) {
        if (!level) continue;
        ApplyIncomeBonuses(upgradeId, {level});
        for (const auto& [type, value] : level->StatsWithBonuses) stats.At(type) += value;
    }
    // Every upgrade's levels, the ones not bought yet too: the menu shows what buying one adds.
    for (const auto& [upgradeId, levels] : _viewOrigin->UpgradeLevels)
        ApplyIncomeBonuses(upgradeId, levels);
    for (const auto& [type, value] : stats) {
        // Only changed values are set, so listeners are not woken by a recalculation that alters
        // nothing.
        if (_primaryStats.At(type) != value) SetPrimaryStat(type, value);
    }
}

// The value is stored before the signal is raised, so a listener that reads the building back sees
// the new number. The view's table is written after those listeners have run.
void Building::SetPrimaryStat(BuildingPrimaryStatType type, float value) {
    _primaryStats.Set(type, value);
    OnPrimaryStatChanged(type, value);
    Guarded([&] { _viewOrigin->PrimaryStats.Set(type, value); });
    OnPrimaryStatSet(type, value);
}

// Sets the current value again, which reaches the listeners even though RecalculateStats would
// skip an unchanged value.
void Building::AnnouncePrimaryStat(BuildingPrimaryStatType type) {
    SetPrimaryStat(type, GetPrimaryStatValue(type));
}

// A type without an entry gives nullopt, which keeps it distinct from a stored 0.
std::optional<float> Building::GetSecondaryStatValue(BuildingSecondaryStatType type) const {
    const float* value = _secondaryStats.Find(type);
    return value ? std::optional(*value) : std::nullopt;
}

void Building::SetSecondaryStat(BuildingSecondaryStatType type, float value) {
    _secondaryStats.Set(type, value);
    Guarded([&] { _viewOrigin->SecondaryStats.Set(type, value); });
}

// An income of 600 with a divider of 60 and a multiplier of 2 gives 20; ignoring bonuses gives 10.
float Building::IncomePerGameHour(bool ignoreBonuses) const {
    return GetPrimaryStatValue(BuildingPrimaryStatType::Income) /
           Get::Settings().Economy->PassiveIncomeDivider * EarningsMultiplier(ignoreBonuses);
}

float Building::EarningsMultiplier(bool ignoreBonuses) {
    return ignoreBonuses ? 1
                         : Get::Service<EarningsMultiplierService>()->CurrentEarningsMultiplier();
}

} // namespace Source

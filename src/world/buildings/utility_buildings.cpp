/*
 * Gives the parking, the energy building and the storage their own view origins and figures on top
 * of the base building. Card bonuses reach the parking by two ways: the income card joins the
 * total bonus, and the speed card shortens the service duration derived from the parking duration.
 * The parking's income per use is in turn derived from its income per game hour.
 */
#include "world/buildings/utility_buildings.h"

#include "core/settings/settings_linker.h"
#include "world/buildings/card_bonuses.h"

namespace Source {

Shared<BuildingViewOrigin> ParkingBuilding::CreateViewOrigin() const {
    return Make<ParkingBuildingViewOrigin>();
}

void ParkingBuilding::InitBaseStats() {
    Building::InitBaseStats();
    AddBaseStat(BuildingPrimaryStatType::Income, BuildingEconomy().BaseIncome);
}

float ParkingBuilding::GetTotalPetBuildingBonus() const {
    return Building::GetTotalPetBuildingBonus() + CardBonuses::Of(CardBonusType::ParkingIncome);
}

void ParkingBuilding::OnPrimaryStatSet(BuildingPrimaryStatType type, float value) {
    if (type != BuildingPrimaryStatType::ParkingDuration) return;
    // With a speed bonus of 0.25, a parking duration of 40 is stored as a service duration of 30.
    SetSecondaryStat(BuildingSecondaryStatType::ServiceDuration,
                     (1 - CardBonuses::Of(CardBonusType::ParkingSpeed)) * value);
}

void ParkingBuilding::TryRecalculatePetBonus() {
    Building::TryRecalculatePetBonus();
    // The stored service duration keeps the speed bonus of the moment it was derived, so its
    // source is announced anew when bonuses are recalculated.
    AnnouncePrimaryStat(BuildingPrimaryStatType::ParkingDuration);
}

float ParkingBuilding::GetPassiveIncomePerGameHour(bool ignoreBonuses) const {
    return IsOpen() ? IncomePerGameHour(ignoreBonuses) : 0;
}

float ParkingBuilding::GetActiveIncome(bool /*ignoreBonuses*/) const {
    // Zero while the building is closed. At 100 per game hour, a percentage of 0.1 and a divider
    // of 5, one car brings 50.
    return GetPassiveIncomePerGameHour(false) * BuildingEconomy().ActiveIncomePercent *
           Get::Settings().Economy->PassiveIncomeDivider;
}

Shared<BuildingViewOrigin> EnergyBuilding::CreateViewOrigin() const {
    return Make<EnergyBuildingViewOrigin>();
}

int EnergyBuilding::CalculateEnergy() const {
    return ToInt(GetPrimaryStatValue(BuildingPrimaryStatType::EnergyGeneration));
}

Shared<BuildingViewOrigin> StorageBuilding::CreateViewOrigin() const {
    return Make<StorageBuildingViewOrigin>(ResourceStorageType());
}

void StorageBuilding::InitBaseStats() {
    Building::InitBaseStats();
    AddBaseStat(BuildingPrimaryStatType::Income, BuildingEconomy().BaseIncome);
}

float StorageBuilding::GetMaxCapacity() const {
    return GetPrimaryStatValue(BuildingPrimaryStatType::Capacity);
}

} // namespace Source

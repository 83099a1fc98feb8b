// The buildings that need no staff: the parking, the energy building and the storage.
#pragma once

#include "world/buildings/building.h"

namespace Source {

// Earns in two ways, per game hour and per car, and the second figure is computed from the first,
// so a change to the hourly income moves both.
class ParkingBuilding : public GenericBuilding<ParkingBuildingEconomy, ParkingBuildingViewOrigin>,
                        public IActiveIncomeObject,
                        public IPassiveIncomeObject {
public:
    using GenericBuilding::GenericBuilding;

    BuildingType GetBuildingType() const override { return BuildingType::Parking; }
    void TryRecalculatePetBonus() override;
    // Zero unless the building is open, whatever the bonuses.
    float GetPassiveIncomePerGameHour(bool ignoreBonuses) const override;
    // For one parked car. Always with the earnings multiplier.
    float GetActiveIncome(bool ignoreBonuses) const override;

private:
    Shared<BuildingViewOrigin> CreateViewOrigin() const override;
    void InitBaseStats() override;
    // The base building's total plus the parking income card, read at each call and not stored.
    float GetTotalPetBuildingBonus() const override;
    // Reacts to the parking duration alone and ignores the other stats.
    void OnPrimaryStatSet(BuildingPrimaryStatType type, float value) override;
};

// Unlike the other two, it adds no base income stat; its output is one primary stat turned into a
// whole number.
class EnergyBuilding : public GenericBuilding<EnergyBuildingEconomy, EnergyBuildingViewOrigin>,
                       public IEnergyGeneratingObject {
public:
    using GenericBuilding::GenericBuilding;

    BuildingType GetBuildingType() const override { return BuildingType::Energy; }
    int CalculateEnergy() const override;

private:
    Shared<BuildingViewOrigin> CreateViewOrigin() const override;
};

class StorageBuilding : public GenericBuilding<StorageBuildingEconomy, StorageBuildingViewOrigin>,
                        public IResourceStorageObject {
public:
    using GenericBuilding::GenericBuilding;

    BuildingType GetBuildingType() const override { return BuildingType::Storage; }
    // Comes from the economy record, and is also handed to the view origin on creation.
    ResourceType ResourceStorageType() const override { return BuildingEconomy().ResourceType; }
    float GetMaxCapacity() const override;

private:
    Shared<BuildingViewOrigin> CreateViewOrigin() const override;
    void InitBaseStats() override;
};

} // namespace Source

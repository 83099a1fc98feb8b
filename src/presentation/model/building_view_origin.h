// The observable state of a building, which its logic keeps current for the scene view, the menus
// and the quests. The price rules that ask for card bonuses are defined in
// presentation/buildings/building_view_origin_discounts.cpp.
#pragma once

#include "core/observables/event_variable.h"
#include "core/observables/observable_dictionary.h"
#include "presentation/model/view_origin.h"
#include "state/model/currency_type.h"
#include "world/model/building_upgrade_economy.h"
#include "world/model/game_day_time.h"

namespace Source {

// Selects the building's menu.
ENGINE_ENUM(BuildingViewType, Room, Service, Energy, Parking, Production, Storage);

ENGINE_ENUM(BuildingSignType, NeedEmployee, EmployeesAway, UnconstructedBuilding, Default,
            SelectionArrow, RoomChest);

class BuildingViewOrigin : public ViewOrigin {
public:
    using LevelTable = List<Shared<BuildingUpgradeLevelInfoWrapper>>;

    virtual BuildingViewType GetBuildingViewType() const { return BuildingViewType::Room; }

    // The price of going from `level` to the next.
    virtual int GetBuildingUpgradeCostForLevel(const std::string& id, int level) const;
    int GetBuildingUpgradeCumulativeCostToMaxLevel(const std::string& id, int startLevel) const;
    bool IsUpgradeMaxLevel(const std::string& upgradeId) const;
    // Bought levels over all levels. Not a number when no level counts, so that such a building
    // never passes for fully upgraded.
    float GetFullUpgradesProgress(bool countPremium) const;

    std::string BuildingId;
    std::string EconomyId;
    std::string IconId;
    Source::BuildingType BuildingType{};
    // The current level of each upgrade, in the order of the balance record.
    ObservableDictionary<std::string, int> Upgrades;
    // Only the levels that the player's prestige allows.
    Map<std::string, LevelTable> UpgradeLevels;
    ObservableDictionary<BuildingPrimaryStatType, float> PrimaryStats;
    ObservableDictionary<BuildingSecondaryStatType, float> SecondaryStats;
    EventVariable<BuildingState> State;
    EventVariable<bool> IsDirty;
    EventVariable<bool> IsOccupied;
    EventVariable<float> BuildingPurchasePrice;
    EventVariable<float> BuildingPurchaseEnergy;
    Map<std::string, std::string> UpgradeIcons;
    // The share of the service duration after which a queuing guest gives up. The view writes it.
    float QueueTimePercent = 0.7f;
};

class RoomBuildingViewOrigin : public BuildingViewOrigin {
public:
    // Cards lower the prices that are paid in soft currency.
    int GetBuildingUpgradeCostForLevel(const std::string& id, int level) const override;

    int RoomCapacity = 0;
    bool IsDormitory = false;
    Source::TeamType TeamType = Source::TeamType::None;
};

class ServiceBuildingViewOrigin : public BuildingViewOrigin {
public:
    BuildingViewType GetBuildingViewType() const override { return BuildingViewType::Service; }
    // With the cards' discount.
    float GetEmployeeHirePrice() const;

    BuildingServiceType ServiceType{};
    // The resource that it consumes.
    Source::ResourceType ResourceType{};
    Source::ResourceType ResourceGenerationType{};
    float EmployeeHirePrice = 0;
    GameDayTimeInterval WorkingHours;
    EventVariable<int> CurrentEmployees;
    EventVariable<int> MinEmployees;
    EventVariable<int> MaxEmployees;
    EventVariable<float> EmployeeTotalSalary;
    EventVariable<float> EmployeeSalary;
    EventVariable<int> ServiceCapacity;
    EventVariable<bool> IsWorking;
    EventVariable<float> ResourceConsumption;
    EventVariable<float> ResourceGeneration;
};

class ProductionBuildingViewOrigin : public ServiceBuildingViewOrigin {
public:
    BuildingViewType GetBuildingViewType() const override { return BuildingViewType::Production; }

    EventVariable<float> BoostFromEmployees;
    // Per game hour, as the average economics estimate it.
    EventVariable<float> ProductionAmount;
};

class EnergyBuildingViewOrigin : public BuildingViewOrigin {
public:
    BuildingViewType GetBuildingViewType() const override { return BuildingViewType::Energy; }
};

class ParkingBuildingViewOrigin : public BuildingViewOrigin {
public:
    BuildingViewType GetBuildingViewType() const override { return BuildingViewType::Parking; }
};

class StorageBuildingViewOrigin : public BuildingViewOrigin {
public:
    explicit StorageBuildingViewOrigin(Source::ResourceType resourceType)
        : ResourceType(resourceType) {}

    BuildingViewType GetBuildingViewType() const override { return BuildingViewType::Storage; }

    const Source::ResourceType ResourceType;
};

} // namespace Source

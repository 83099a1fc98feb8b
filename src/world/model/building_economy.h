// The balance records of the building kinds. Several buildings may share one record.
#pragma once

#include "state/model/currency_type.h"
#include "world/model/building_upgrade_economy.h"
#include "world/model/game_day_time.h"

namespace Source {

struct BaseBuildingEconomy : Described {
    List<Shared<BuildingUpgradeEconomy>> Upgrades;
    int BaseConsumption = 0;
    float BaseIncome = 10;
    // Replaced by the icon of the location's building entry when the location loads.
    std::string IconId;
    std::string Id;
    List<int> UpgradeIds;

    void Describe(Fields& fields) override;
};

struct EnergyBuildingEconomy : BaseBuildingEconomy {
    // No rule reads it: energy comes from the upgrades.
    int BaseEnergy = 0;

    void Describe(Fields& fields) override;
};

struct ParkingBuildingEconomy : BaseBuildingEconomy {
    // The share of the daily income that each parked car pays.
    float ActiveIncomePercent = 0.25f;

    void Describe(Fields& fields) override;
};

struct RoomBuildingEconomy : BaseBuildingEconomy {
    int RoomCapacity = 1;
    bool IsDormitory = false;
    // Of the first room of this record, the second, and so on; the last serves for the rest.
    List<int> PurchasePrices;

    void Describe(Fields& fields) override;
};

struct StorageBuildingEconomy : BaseBuildingEconomy {
    Source::ResourceType ResourceType{};

    void Describe(Fields& fields) override;
};

struct ServiceBuildingEconomy : BaseBuildingEconomy {
    BuildingServiceType Type = BuildingServiceType::Reception;
    Source::BuildingType BuildingType = Source::BuildingType::Rooms;
    // Per employee and game day.
    float EmployeeSalary = 200;
    float EmployeeHirePrice = 100;
    int MinEmployees = 0;
    int MaxEmployees = 3;
    int ServedGuestsPerEmployee = 2;
    GameDayTimeInterval WorkingHours{{0, 0}, {23, 59}};
    float BaseServiceDuration = 15;
    int PurchasePrice = 0;
    ResourceType ResourceConsumptionType{};
    // Per service.
    float ResourceConsumption = 0;
    ResourceType ResourceGenerationType{};
    float ResourceGeneration = 0;

    void Describe(Fields& fields) override;
};

struct ProductionBuildingEconomy : ServiceBuildingEconomy {
    float ProductionBoostPerEmployee = 0;

    void Describe(Fields& fields) override;
};

struct FishingBuildingEconomy : ServiceBuildingEconomy {
    List<std::string> CollectibleItems;

    void Describe(Fields& fields) override;
};

} // namespace Source

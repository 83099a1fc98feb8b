#include "world/model/building_economy.h"

#include "engine/data/codec.h"

namespace Source {

void BaseBuildingEconomy::Describe(Fields& fields) {
    fields("Upgrades", Upgrades);
    fields("BaseConsumption", BaseConsumption);
    fields("BaseIncome", BaseIncome);
    fields("IconId", IconId);
    fields("Id", Id);
    fields("UpgradeIds", UpgradeIds);
}

void EnergyBuildingEconomy::Describe(Fields& fields) {
    BaseBuildingEconomy::Describe(fields);
    fields("BaseEnergy", BaseEnergy);
}

void ParkingBuildingEconomy::Describe(Fields& fields) {
    BaseBuildingEconomy::Describe(fields);
    fields("ActiveIncomePercent", ActiveIncomePercent);
}

void RoomBuildingEconomy::Describe(Fields& fields) {
    BaseBuildingEconomy::Describe(fields);
    fields("RoomCapacity", RoomCapacity);
    fields("IsDormitory", IsDormitory);
    fields("PurchasePrices", PurchasePrices);
}

void StorageBuildingEconomy::Describe(Fields& fields) {
    BaseBuildingEconomy::Describe(fields);
    fields("ResourceType", ResourceType);
}

void ServiceBuildingEconomy::Describe(Fields& fields) {
    BaseBuildingEconomy::Describe(fields);
    fields("Type", Type);
    fields("BuildingType", BuildingType);
    fields("EmployeeSalary", EmployeeSalary);
    fields("EmployeeHirePrice", EmployeeHirePrice);
    fields("MinEmployees", MinEmployees);
    fields("MaxEmployees", MaxEmployees);
    fields("ServedGuestsPerEmployee", ServedGuestsPerEmployee);
    fields("WorkingHours", WorkingHours);
    fields("BaseServiceDuration", BaseServiceDuration);
    fields("PurchasePrice", PurchasePrice);
    // The field's former name, which older data still uses.
    fields("ResourceType", ResourceConsumptionType);
    fields("ResourceConsumptionType", ResourceConsumptionType);
    fields("ResourceConsumption", ResourceConsumption);
    fields("ResourceGenerationType", ResourceGenerationType);
    fields("ResourceGeneration", ResourceGeneration);
}

void ProductionBuildingEconomy::Describe(Fields& fields) {
    ServiceBuildingEconomy::Describe(fields);
    fields("ProductionBoostPerEmployee", ProductionBoostPerEmployee);
}

void FishingBuildingEconomy::Describe(Fields& fields) {
    ServiceBuildingEconomy::Describe(fields);
    fields("CollectibleItems", CollectibleItems);
}

} // namespace Source

/*
 * Tells the codec which named value belongs to which member of each building record. Each derived
 * `Describe` calls its base first, so production and fishing records also carry the service fields
 * and the common ones; without that call, those inherited members would not be described.
 */
#include "world/model/building_economy.h"

#include "engine/data/codec.h"

namespace Source {

void BaseBuildingEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Upgrades, BaseConsumption, BaseIncome, IconId, Id, UpgradeIds);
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
    HARTHOLD_FIELDS(fields, RoomCapacity, IsDormitory, PurchasePrices);
}

void StorageBuildingEconomy::Describe(Fields& fields) {
    BaseBuildingEconomy::Describe(fields);
    // This name fills the member of the same name here, while in `ServiceBuildingEconomy` it fills
    // `ResourceConsumptionType`.
    fields("ResourceType", ResourceType);
}

void ServiceBuildingEconomy::Describe(Fields& fields) {
    BaseBuildingEconomy::Describe(fields);
    HARTHOLD_FIELDS(fields, Type, BuildingType, EmployeeSalary, EmployeeHirePrice, MinEmployees,
                    MaxEmployees, ServedGuestsPerEmployee, WorkingHours, BaseServiceDuration,
                    PurchasePrice);
    // The field's former name, which older data still uses.
    fields("ResourceType", ResourceConsumptionType);
    // `ResourceConsumptionType` is described a second time, after its former name, so that the
    // current name is handled last.
    HARTHOLD_FIELDS(fields, ResourceConsumptionType, ResourceConsumption, ResourceGenerationType,
                    ResourceGeneration);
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

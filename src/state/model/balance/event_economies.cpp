#include "state/model/balance/event_economies.h"

#include "engine/data/codec.h"

namespace Source {

void MilestoneRewardData::Describe(Fields& fields) {
    fields("Milestone", Milestone);
    fields("Requirement", Requirement);
    fields("PrestigeLevel", PrestigeLevel);
    fields("Reward", Reward);
}

void PiggyBankEventCap::Describe(Fields& fields) {
    fields("PurchaseCount", PurchaseCount);
    fields("MaxCap", MaxCap);
}

void ServCoefData::Describe(Fields& fields) {
    fields("Employees", Employees);
    fields("BuildingProgress", BuildingProgress);
    fields("FinalCoef", FinalCoef);
}

void BeerCoefData::Describe(Fields& fields) {
    fields("LocationProgress", LocationProgress);
    fields("BeerCoef", BeerCoef);
}

void FishingPostEventCalculationData::Describe(Fields& fields) {
    fields("PlayerLocationProgress", PlayerLocationProgress);
    fields("EventProgressIncrementPerHour", EventProgressIncrementPerHour);
    fields("FishCaughtBoot", FishCaughtBoot);
    fields("FishCaughtRare", FishCaughtRare);
    fields("FishCaughtEpic", FishCaughtEpic);
    fields("FishCaughtLegendary", FishCaughtLegendary);
}

void LocationEventEconomy::Describe(Fields& fields) {
    LocationEconomy::Describe(fields);
    fields("PiggyBankEventCap", PiggyBankEventCap);
    fields("_milestoneRewards", _milestoneRewards);
}

void BreweryLocationEventEconomy::Describe(Fields& fields) {
    LocationEventEconomy::Describe(fields);
    fields("Productions", Productions);
    fields("Storages", Storages);
    fields("ServCoefData", ServCoefData);
    fields("BeerCoefData", BeerCoefData);
}

void FishingLocationEventEconomy::Describe(Fields& fields) {
    LocationEventEconomy::Describe(fields);
    fields("Fishings", Fishings);
    fields("Productions", Productions);
    fields("Storages", Storages);
    fields("PostEventCalculationData", PostEventCalculationData);
}

void SpecialEventEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("SpecialEventType", SpecialEventType);
    fields("Constants", Constants);
    fields("_milestoneRewards", _milestoneRewards);
}

void TokenEventEconomy::Describe(Fields& fields) {
    SpecialEventEconomy::Describe(fields);
    fields("TokenType", TokenType);
    fields("PieceWeight", PieceWeight);
    fields("PiecePrices", PiecePrices);
}

List<Shared<MilestoneRewardData>>
LocationEventEconomy::GetMilestoneRewards(int prestigeLevel) const {
    const auto levels =
        _milestoneRewards.Select([](const auto& row) { return row->PrestigeLevel; });
    int selected = 0;
    for (const int level : WithoutRepeats(levels)) {
        if (level > prestigeLevel) break;
        selected = level;
    }
    return _milestoneRewards.Where([&](const auto& row) { return row->PrestigeLevel <= selected; });
}

Shared<LocationBuilding>
LocationEventEconomy::GetLocationBuilding(const std::string& buildingName) const {
    const auto regular = LocationEconomy::GetLocationBuilding(buildingName);
    if (!regular || regular->Economy) return regular;
    const auto building = FindBuilding(buildingName, EventBuildings());
    building->RoomChestType = RoomChestType::None;
    return building;
}

void LocationEventEconomy::CacheUpgradeIds() {
    LocationEconomy::CacheUpgradeIds();
    AddUpgradeIds(EventBuildings());
}

int LocationEventEconomy::GetPiggyBankMaxCap(int purchaseCount) const {
    const auto matches = [&](const auto& row) { return row.PurchaseCount == purchaseCount; };
    return FirstOrLast(PiggyBankEventCap, matches).MaxCap;
}

List<BuildingServiceType> BreweryLocationEventEconomy::GetServiceBuildingTypes() const {
    List<BuildingServiceType> types = ServiceTypesOf(Services);
    types.AddRange(ServiceTypesOf(Productions));
    return types;
}

List<BuildingServiceType> FishingLocationEventEconomy::GetServiceBuildingTypes() const {
    List<BuildingServiceType> types = ServiceTypesOf(Services);
    types.AddRange(ServiceTypesOf(Fishings));
    types.AddRange(ServiceTypesOf(Productions));
    return types;
}

Shared<LocationBuilding>
WizardryLocationEventEconomy::GetLocationBuilding(const std::string& buildingName) const {
    return LocationEconomy::GetLocationBuilding(buildingName);
}

List<Shared<MilestoneRewardData>> SpecialEventEconomy::GetMilestoneRewards(int) const {
    return _milestoneRewards;
}

std::optional<std::string> SpecialEventEconomy::GetConstantValue(std::string_view key) const {
    return FindConstant(Constants, key);
}

} // namespace Source

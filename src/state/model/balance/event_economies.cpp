/*
 * Answers lookups into the balance data of live events. For buildings and upgrade ids, an event
 * location lets LocationEconomy work first and then turns to its own tables, which it reaches
 * through the virtual EventBuildings. Special events have no buildings and answer for milestone
 * rewards and constants. A Describe method of a derived class calls its base first, so it names
 * only the fields that its own level adds.
 */
#include "state/model/balance/event_economies.h"

#include "engine/data/codec.h"

namespace Source {

void MilestoneRewardData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Milestone, Requirement, PrestigeLevel, Reward);
}

void PiggyBankEventCap::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, PurchaseCount, MaxCap); }

void ServCoefData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Employees, BuildingProgress, FinalCoef);
}

void BeerCoefData::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, LocationProgress, BeerCoef); }

void FishingPostEventCalculationData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, PlayerLocationProgress, EventProgressIncrementPerHour, FishCaughtBoot,
                    FishCaughtRare, FishCaughtEpic, FishCaughtLegendary);
}

void LocationEventEconomy::Describe(Fields& fields) {
    LocationEconomy::Describe(fields);
    HARTHOLD_FIELDS(fields, PiggyBankEventCap, _milestoneRewards);
}

void BreweryLocationEventEconomy::Describe(Fields& fields) {
    LocationEventEconomy::Describe(fields);
    HARTHOLD_FIELDS(fields, Productions, Storages, ServCoefData, BeerCoefData);
}

void FishingLocationEventEconomy::Describe(Fields& fields) {
    LocationEventEconomy::Describe(fields);
    HARTHOLD_FIELDS(fields, Fishings, Productions, Storages, PostEventCalculationData);
}

void SpecialEventEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    HARTHOLD_FIELDS(fields, SpecialEventType, Constants, _milestoneRewards);
}

void TokenEventEconomy::Describe(Fields& fields) {
    SpecialEventEconomy::Describe(fields);
    HARTHOLD_FIELDS(fields, TokenType, PieceWeight, PiecePrices);
}

// The loop finds the highest listed level that the player has reached, and the filter then keeps
// the rows of that level and of those below it. With levels 0, 2 and 5, prestige 3 selects 2 and
// returns the rows of 0 and 2. The rows must ascend by level, because the loop stops at the first
// one that is too high.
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
    // The slot is known here but none of the regular tables holds its economy. The same slot is
    // found again, so the result is not null, though its Economy still is when the event tables
    // lack it too.
    const auto building = FindBuilding(buildingName, EventBuildings());
    building->RoomChestType = RoomChestType::None;
    return building;
}

void LocationEventEconomy::CacheUpgradeIds() {
    // Must come first, since the base clears the cache before it fills it.
    LocationEconomy::CacheUpgradeIds();
    AddUpgradeIds(EventBuildings());
}

int LocationEventEconomy::GetPiggyBankMaxCap(int purchaseCount) const {
    const auto matches = [&](const auto& row) { return row.PurchaseCount == purchaseCount; };
    // A count without a row of its own takes the last row.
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
    // Skips the parent's override, so the building keeps the chest type of its slot even when no
    // economy is found.
    return LocationEconomy::GetLocationBuilding(buildingName);
}

List<Shared<MilestoneRewardData>> SpecialEventEconomy::GetMilestoneRewards(int) const {
    return _milestoneRewards;
}

std::optional<std::string> SpecialEventEconomy::GetConstantValue(std::string_view key) const {
    return FindConstant(Constants, key);
}

} // namespace Source

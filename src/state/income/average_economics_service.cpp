/*
 * Recalculates the hourly income, spending and resource figures of the loaded location on events
 * and keeps them for readers. TryRecalculate zeroes the per-building lookups, runs the passes that
 * suit the location type, then charges spending against the buildings' entries. The order matters:
 * later steps overwrite, add to or subtract from what earlier ones left in the same maps. Entries
 * appear when a building is added and vanish when the location unloads. Offline income is
 * estimated on request, apart from this cycle.
 */
#include "state/income/average_economics_service.h"

#include "cards/model/card_events.h"
#include "core/scene/coroutine_helper.h"
#include "presentation/model/location_info.h"
#include "state/income/passive_spending_system.h"
#include "state/income/regular_income_estimate.h"
#include "state/model/events/resource_events.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_building.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

LocationType LoadedLocationType() {
    return Get::Service<LocationLoadService>()->CurrentLocationInfo()->LocationType;
}

// Keeps two cases apart: a known building that earns nothing gives 0, while an id without an entry
// gives nullopt.
std::optional<float> EntryOf(const Map<std::string, float>& lookup, const std::string& buildingId) {
    const float* entry = lookup.Find(buildingId);
    return entry ? std::optional(*entry) : std::nullopt;
}

template <class Key> void SetAllToZero(Map<Key, float>& lookup) {
    for (auto& entry : lookup) entry.Value = 0;
}

float SumOf(const List<RegularIncomeEstimate::Term>& terms) {
    return terms.Sum([](const RegularIncomeEstimate::Term& term) { return term.Income; });
}

} // namespace

void AverageEconomicsService::Init() {
    constexpr auto recalculate = &AverageEconomicsService::TryRecalculate;
    Subscribe<EventLocationLoaded>(recalculate);
    Subscribe<EventBuildingUpgraded>(recalculate);
    Subscribe<EventBuildingEmployeesChanged>(recalculate);
    Subscribe<EventRoomOccupationChanged>(recalculate);
    Subscribe<EventEarningsMultiplierChanged>(recalculate);
    Subscribe<EventPetBonusUpdated>(recalculate);
    // A stock change is answered at the next update rather than inside the event itself, unlike
    // the events above.
    Subscribe<EventResourceChanged>([this] { CoroutineHelper::NextUpdate({this, recalculate}); });
    Subscribe(&AverageEconomicsService::OnBuildingAdded);
    // Without this the ids of the location just left would still be answered with figures instead
    // of nullopt.
    Subscribe<EventLocationUnloaded>([this] {
        _averageBuildingHourIncomeLookup.Clear();
        _averageBuildingHourResourcesIncomeLookup.Clear();
    });
}

void AverageEconomicsService::TryRecalculate() {
    if (!Get::Service<LocationLoadService>()->IsLocationBuilt()) return;
    // Values are zeroed but keys stay, because later steps look entries up with Find and skip a
    // building that has none. The zero is also the start for the additions; without it each
    // recalculation would pile onto the last.
    SetAllToZero(_averageBuildingHourIncomeLookup);
    SetAllToZero(_averageBuildingHourResourcesIncomeLookup);
    SetAllToZero(_resources);
    // Listeners called here find the lookups and resources at zero, while the income and spending
    // totals still hold the previous result.
    OnRecalculateStart();

    const LocationType type = LoadedLocationType();
    if (type != LocationType::Regular && type != LocationType::WizardryEvent) CalculateProduction();
    if (type == LocationType::Regular) {
        // The base pass must come second: it overwrites the services' entries, so the lookup ends
        // up with figures free of bonuses.
        CalculateIncomeRegular(/*forBase=*/false);
        CalculateIncomeRegular(/*forBase=*/true);
    }
    if (type == LocationType::FishingEvent) {
        // A span of one game hour makes the estimate an hourly figure.
        CalculateIncomeFishing(1, /*forBase=*/false, /*forStat=*/true);
        CalculateIncomeFishing(1, /*forBase=*/true, /*forStat=*/true);
    }
    if (type == LocationType::BreweryEvent) {
        CalculateIncomeBrewery(/*forBase=*/false, /*withOverCap=*/true);
        CalculateIncomeBrewery(/*forBase=*/true, /*withOverCap=*/false);
    }
    if (type == LocationType::ChocolateEvent) {
        CalculateIncomeChocolate(/*forBase=*/false, /*withOverCap=*/true);
        CalculateIncomeChocolate(/*forBase=*/true, /*withOverCap=*/false);
    }
    if (type == LocationType::WizardryEvent) {
        CalculateIncomeWizardry(1, /*forBase=*/true, /*forStat=*/true);
        CalculateIncomeWizardry(1, /*forBase=*/false, /*forStat=*/true);
    }
    // Runs after the income passes, since it subtracts from the entries they fill.
    CalculateSpending();
    OnRecalculateEnd();
}

std::optional<float>
AverageEconomicsService::GetBuildingHourIncome(const std::string& buildingId) const {
    return EntryOf(_averageBuildingHourIncomeLookup, buildingId);
}

std::optional<float>
AverageEconomicsService::GetBuildingResIncome(const std::string& buildingId) const {
    return EntryOf(_averageBuildingHourResourcesIncomeLookup, buildingId);
}

float AverageEconomicsService::GetOfflineIncomePerGameHour(float gameHours) {
    switch (LoadedLocationType()) {
    // Estimated afresh rather than read from _baseIncome, so it does not depend on an earlier
    // recalculation.
    case LocationType::Regular: return SumOf(RegularIncomeEstimate().Terms(/*ignoreBonuses=*/true));
    case LocationType::BreweryEvent:
        return GetOfflineIncomePerGameHourBrewery(gameHours, true, true);
    case LocationType::ChocolateEvent:
        return GetOfflineIncomePerGameHourChocolate(gameHours, true, true);
    case LocationType::WizardryEvent: return GetOfflineIncomePerGameHourWizardry(gameHours, true);
    case LocationType::FishingEvent: return GetOfflineIncomePerGameHourFishing(gameHours, true);
    default: return 0;
    }
}

void AverageEconomicsService::OnBuildingAdded(const EventBuildingAdded& e) {
    // Gives the building an entry at 0, which the Find calls in the income and spending steps rely
    // on. An id already present keeps its figure.
    _averageBuildingHourIncomeLookup.TryAdd(e.Id, 0);
    _averageBuildingHourResourcesIncomeLookup.TryAdd(e.Id, 0);
}

// What the working hours produce is spread over the whole day.
void AverageEconomicsService::CalculateProduction() {
    const Shared<ProductionBuilding> producer =
        Get::Service<BuildingsSystem>()->GetBuildingsOfType<ProductionBuilding>().FirstOrDefault(
            [](const auto& building) {
                return building->ServiceType() == BuildingServiceType::Production;
            });
    // With no production building the resource figures stay at the zeros set before.
    if (!producer) return;
    const float rate = producer->GetResourceIncomePerGameHour(false);
    // Takes the full rate of a working hour, not the daily average stored below.
    producer->ProductionOrigin().ProductionAmount.SetValue(rate);
    // With a rate of 12 and 8 working hours this stores 12 * 8 / 24 = 4 per game hour.
    _resources.Set(
        producer->ResourceIncomeType(),
        rate * RegularIncomeEstimate::WorkingHoursOf(producer->BuildingEconomy().WorkingHours) /
            24);
}

void AverageEconomicsService::CalculateIncomeRegular(bool forBase) {
    const List<RegularIncomeEstimate::Term> terms = RegularIncomeEstimate().Terms(forBase);
    if (!forBase) IncomeObjectDictionary.Edit().Clear();
    for (const auto& [earner, income, isService] : terms) {
        if (!forBase) IncomeObjectDictionary.Edit().Set(earner, income);
        if (isService) _averageBuildingHourIncomeLookup.Set(earner->BuildingId(), income);
        // Other earners reach the lookup in the base pass only. Adding them in both would count
        // them twice: a room worth 30 with bonuses and 20 without would leave 50 instead of 20.
        if (isService || !forBase) continue;
        if (float* entry = _averageBuildingHourIncomeLookup.Find(earner->BuildingId()))
            *entry += income;
    }
    (forBase ? _baseIncome : _income) = SumOf(terms);
    // By now _income is new, but _baseIncome and the buildings' entries still await the base pass.
    if (!forBase) IncomeObjectDictionary.ForceEvent();
}

void AverageEconomicsService::CalculateSpending() {
    float sum = 0;
    SpendingObjectDictionary.Edit().Clear();
    Get::Service<PassiveSpendingSystem>()->ForeachSpendingObject(
        [&](const Shared<IPeriodicMoneySpendingObject>& object) {
            const Shared<Building> building = object.As<Building>();
            // A closed building costs nothing here: it is left out of the sum, the dictionary and
            // its own entry.
            if (building && !building->IsOpen()) return;
            const float spending = object->GetAverageSpendingPerGameDay() / 24;
            sum += spending;
            SpendingObjectDictionary.Edit().Set(object, spending);
            // A spender that is not a building counts in the total but has no entry to reduce.
            if (!building) return;
            // Turns the entry into a net figure: 240 a day is 10 an hour, so an income of 50
            // becomes 40. The location's income totals stay gross.
            if (float* entry = _averageBuildingHourIncomeLookup.Find(building->BuildingId()))
                *entry -= spending;
        });
    SpendingObjectDictionary.ForceEvent();
    _spending = sum;
}

} // namespace Source

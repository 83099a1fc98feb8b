// What the brewery and the chocolate kitchen earn: the units that their bar and their loading bay
// sell, priced by the two, within what the production and the storage allow.
#include "characters/guests/guest_characters_spawn_system.h"
#include "core/settings/settings_linker.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "state/income/average_economics_service.h"
#include "state/income/passive_income_system.h"
#include "state/income/regular_income_estimate.h"
#include "state/model/balance/event_economies.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/resource_system.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_building.h"
#include "world/buildings/utility_buildings.h"
#include "world/interactables/interactable_object.h"
#include "world/interactables/interactable_objects_system.h"
#include "world/locations/location_load_service.h"

namespace Source {

// What sets one event's estimate apart from the other's: the product, the kind of location, and
// the names under which `GetOfflineIncomeSales` stores its three working values. The shared
// calculation takes one of these records.
struct AverageEconomicsService::SalesLocation {
    ResourceType Product;
    LocationType Kind;
    const char* TurnoverMaxKey;
    const char* OverCapMeltKey;
    const char* TurnoverKey;
};

namespace {

using Twin = AverageEconomicsService::SalesLocation;

float TimeFactor() { return Get::Settings().Gameplay->GameTimeFactor; }

// A quotient by zero counts as nothing: a bar that uses nothing earns nothing for a unit, and a
// stock that nobody buys never melts away.
float Ratio(float dividend, float divisor) { return divisor == 0 ? 0 : dividend / divisor; }

float WorkingHoursOf(const ServiceBuilding& building) {
    return RegularIncomeEstimate::WorkingHoursOf(building.Origin().WorkingHours);
}

List<Shared<ServiceBuilding>> ServiceBuildingsInOrder() {
    List<Shared<ServiceBuilding>> services;
    for (const Shared<Building>& building : Get::Service<BuildingsSystem>()->Buildings()) {
        if (const auto service = building.As<ServiceBuilding>()) services.Add(service);
    }
    return services;
}

Shared<ServiceBuilding> FirstService(BuildingServiceType type) {
    return ServiceBuildingsInOrder().FirstOrDefault(
        [type](const auto& service) { return service->ServiceType() == type; });
}

Shared<ParkingBuilding> FirstParking() {
    for (const Shared<Building>& building : Get::Service<BuildingsSystem>()->Buildings()) {
        if (const auto parking = building.As<ParkingBuilding>()) return parking;
    }
    return nullptr;
}

// Visitors of one kind per game hour that the building could serve.
std::optional<float> GuestRate(const GuestSpawnData& row, const ServiceBuilding& building,
                               const ParkingBuilding* parking, int parkingPoints) {
    const float spawn = static_cast<float>(
        Get::Service<GuestCharactersSpawnSystem>()->GetCurrentRateForActor(row.ActorType, false));
    const float mount = row.IsMount && parking
                            ? parking->GetPrimaryStatValue(BuildingPrimaryStatType::ParkingDuration)
                            : 0;
    const std::optional<float> duration =
        building.GetSecondaryStatValue(BuildingSecondaryStatType::ServiceDuration);
    if (!duration) return std::nullopt;
    const float cycle = mount + (spawn + 20) + *duration;
    // A spawn value of 10 and a duration of 30 make a cycle of 60 seconds; at a time factor of 60
    // that is one game hour, so the rate is 10. Parking for another 60 seconds lowers it to 5.
    float rate = Ratio(10, cycle * TimeFactor() / 3600);
    if (row.IsMount) {
        // The limit grows with the parking points. Without a car park the caller passes 0 points,
        // so mounted visitors count as none.
        rate = std::min(rate, static_cast<float>(parkingPoints) * 0.5f * TimeFactor() / 3600);
    }
    // Doubled after the parking limit, so the bar's final rate may be up to twice that limit.
    if (building.ServiceType() == BuildingServiceType::Bar) rate *= 2;
    return rate;
}

// Where the twins keep their working values, for the credit of an event that ends while the
// player is away.
Shared<LocationModel> ActiveLocationOfKind(LocationType kind) {
    const Shared<PlayerProgressData>& progress =
        Get::Service<ProgressStorageService>()->ProgressData();
    if (!progress) return nullptr;
    const Shared<LocationModel>* location =
        progress->Locations.Find(progress->ActiveLocation.value_or(""));
    return location && (*location)->LocationType == kind ? *location : nullptr;
}

constexpr Twin Brewery{ResourceType::Beer, LocationType::BreweryEvent, "TurnoverMax", "OverCapMelt",
                       "Turnover"};
constexpr Twin Chocolate{ResourceType::Chocolate, LocationType::ChocolateEvent, "TurnoverMax_Choc",
                         "OverCapMelt_Choc", "Turnover_Choc"};

} // namespace

const Twin& AverageEconomicsService::SalesLocationOf(ResourceType product) {
    // Every product but chocolate gets the brewery's record, so another twin would need a case of
    // its own here.
    return product == ResourceType::Chocolate ? Chocolate : Brewery;
}

// Adds up the units that the open services could sell, taking for each the smaller of what its
// visitors ask for and what it can serve. Production and stock are not considered here;
// `GetOfflineIncomeSales` sets the rate against them.
float AverageEconomicsService::GetBeerSellRate() const {
    const Shared<ParkingBuilding> parking = FirstParking();
    const InteractableObjectsSystem& points = *Get::Service<InteractableObjectsSystem>();
    const int parkingPoints =
        parking ? points.GetActiveCount(parking, InteractableObjectActionType::Generic) : 0;
    const auto& groups =
        Get::Service<LocationLoadService>()->CurrentLocationEconomy()->GuestSpawnData;

    int sum = 0;
    for (const Shared<ServiceBuilding>& service : ServiceBuildingsInOrder()) {
        if (!service->IsOpen()) continue;
        const auto servicePoints = points.GetInteractablesForService(service->EconomyId());
        if (servicePoints.IsEmpty()) continue;
        // A service without a duration serves nobody that the estimate could count.
        const std::optional<float> duration =
            service->GetSecondaryStatValue(BuildingSecondaryStatType::ServiceDuration);
        if (!duration) continue;

        float demand = 0;
        for (const Shared<GuestSpawnData>& row : groups) {
            const bool isServed =
                servicePoints.Any([&](const auto& point) { return point->Allows(row->ActorType); });
            if (!isServed) continue;
            demand += GuestRate(*row, *service, parking.Get(), parkingPoints).value_or(0);
        }
        // With a capacity of 2, a duration of 30 seconds and a time factor of 60, a visit lasts
        // half a game hour, so 2 / 0.5 = 4 visitors can be served per game hour.
        const float capacityRate = Ratio(static_cast<float>(service->CurrentServingCapacity()),
                                         *duration * TimeFactor() / 3600);
        // A demand of 10 held to that 4, at 3 units each and 12 working hours, gives 4 * 3 * 12 /
        // 24 = 6 units. The fraction is cut for each service, not once for the sum.
        sum += static_cast<int>(std::min(demand, capacityRate) *
                                service->GetOneTimeResourceSpendAmount() *
                                WorkingHoursOf(*service) / 24);
    }
    return static_cast<float>(sum);
}

// Progress counts in whole hundreds of the rows' percentages, so a row below 100 holds from the
// start and one of 100 only when every upgrade is bought. The last row that qualifies wins.
float AverageEconomicsService::GetBeerCoefficient() const {
    const auto economy = Get::Service<LocationLoadService>()
                             ->CurrentLocationEconomy()
                             .As<BreweryLocationEventEconomy>();
    if (!economy || economy->BeerCoefData.IsEmpty()) {
        Log::Error("The bar's share of a unit's price has no table here");
        // A share of 1 prices units by the bar alone, since the loading bay is weighted with the
        // rest, 1 - 1 = 0.
        return 1;
    }
    const float progress = Get::ViewVars().CurrentLocationStarsProgress.Value();
    float result = 1;
    for (const BeerCoefData& row : economy->BeerCoefData) {
        // Rows at 0, 50 and 100 have the thresholds 0, 0 and 1, so a progress of 0.6 takes the
        // second row. The order of the rows matters.
        if (progress >= static_cast<float>(row.LocationProgress / 100)) result = row.BeerCoef;
    }
    return result;
}

float AverageEconomicsService::GetOfflineIncomePerGameHourBrewery(float gameHours, bool forBase,
                                                                  bool withOverCap) {
    return GetOfflineIncomeSales(Brewery, gameHours, forBase, withOverCap);
}

float AverageEconomicsService::GetOfflineIncomePerGameHourChocolate(float gameHours, bool forBase,
                                                                    bool withOverCap) {
    return GetOfflineIncomeSales(Chocolate, gameHours, forBase, withOverCap);
}

float AverageEconomicsService::CalculatePassiveIncome(bool forBase) {
    float sum = 0;
    Get::Service<PassiveIncomeSystem>()->ForeachPassiveIncomeObject(
        [&](const Shared<IPassiveIncomeObject>& object) {
            const float income = object->GetPassiveIncomePerGameHour(forBase);
            sum += income;
            const Shared<Building> building = object.As<Building>();
            if (!forBase) {
                if (building) IncomeObjectDictionary.Edit().Set(building, income);
                return;
            }
            if (!building) return;
            if (float* entry = _averageBuildingHourIncomeLookup.Find(building->BuildingId()))
                *entry += income;
        });
    return sum;
}

// Estimates sales in two stretches: the stock above capacity goes first at the full selling rate,
// then the regular turnover applies, held down by production and storage too. It leaves
// `_turnoverMax`, `_overCapMelt` and `_turnover` for `GetOfflineSell`, which has to run after it
// for the same product.
float AverageEconomicsService::GetOfflineIncomeSales(const Twin& twin, float gameHours,
                                                     bool forBase, bool withOverCap) {
    float passive = 0;
    Get::Service<PassiveIncomeSystem>()->ForeachPassiveIncomeObject(
        [&](const Shared<IPassiveIncomeObject>& object) {
            passive += object->GetPassiveIncomePerGameHour(forBase);
        });
    const Shared<ServiceBuilding> bar = FirstService(BuildingServiceType::Bar);
    const Shared<ServiceBuilding> export_ = FirstService(BuildingServiceType::Export);
    const float sellRate = GetBeerSellRate();
    CalculateProduction();
    const Shared<ProductionBuilding> producer =
        FirstService(BuildingServiceType::Production).As<ProductionBuilding>();
    const float prodRate = producer ? producer->GetResourceIncomePerGameHour(forBase) : 0;
    const float coef = GetBeerCoefficient();
    const float barIncome = bar ? bar->GetActiveIncome(forBase) : 0;
    const float barUse = bar ? bar->GetCurrentHourResourceSpending() : 0;
    const float exportIncome = export_ ? export_->GetActiveIncome(forBase) : 0;
    const float exportUse = export_ ? export_->GetCurrentHourResourceSpending() : 0;

    const ResourceSystem& resources = *Get::Service<ResourceSystem>();
    const float capacity = resources.GetResourceCapacity(twin.Product);
    // The bar's hours govern both sellers. Without a bar they are 0, so both turnovers are 0 and
    // only passive income remains.
    const float hours = bar ? WorkingHoursOf(*bar) : 0;
    // With a capacity of 100, 8 units made and 12 sellable per hour, and 12 working hours, the
    // regular turnover is 8 / 24 * 12 = 4 and the full one below is 6.
    _turnover = std::min(capacity, std::min(prodRate, sellRate)) / 24 * hours;
    _turnoverMax = sellRate / 24 * hours;
    const float over = std::max(0.0f, resources.GetResource(twin.Product) - capacity);
    // A stock of 130 is 30 above capacity and melts in 30 / 6 = 5 hours. The value is not limited
    // to the absence here; its uses below and in `GetOfflineSell` do that.
    _overCapMelt = Ratio(over, _turnoverMax);
    const float meltHours = withOverCap ? std::min(_overCapMelt, gameHours) : 0;
    // Of 10 hours, 5 melt the surplus and the others sell 5 * 4 = 20 regular units, cut to whole
    // ones. Without `withOverCap`, all 10 are regular.
    const float regularSold = std::max(0.0f, std::trunc((gameHours - meltHours) * _turnover));

    if (const Shared<LocationModel> location = ActiveLocationOfKind(twin.Kind)) {
        auto& keys = location->TimeLimitedData->CustomEventKey;
        keys.Set(twin.TurnoverMaxKey, ToText(_turnoverMax));
        keys.Set(twin.OverCapMeltKey, ToText(_overCapMelt));
        keys.Set(twin.TurnoverKey, ToText(_turnover));
    }

    // The price of a unit mixes both sellers. With a coefficient of 0.7, a bar earning 60 for 3
    // units and a loading bay earning 30 for 3, it is 0.7 * 20 + 0.3 * 10 = 17.
    const float price =
        coef * Ratio(barIncome, barUse) + (1 - coef) * Ratio(exportIncome, exportUse);
    return passive + price * _turnoverMax * meltHours + price * regularSold;
}

void AverageEconomicsService::CalculateIncomeBrewery(bool forBase, bool withOverCap) {
    CalculateIncomeSales(Brewery, forBase, withOverCap);
}

void AverageEconomicsService::CalculateIncomeChocolate(bool forBase, bool withOverCap) {
    CalculateIncomeSales(Chocolate, forBase, withOverCap);
}

// The income of a day is spread over the bar and the loading bay by how far each is upgraded, the
// bar counting more.
void AverageEconomicsService::CalculateIncomeSales(const Twin& twin, bool forBase,
                                                   bool withOverCap) {
    if (!forBase) {
        IncomeObjectDictionary.Edit().Clear();
        // Called for the entries it records; its sum is not used, as `GetOfflineIncomeSales` adds
        // up the passive income itself.
        CalculatePassiveIncome(forBase);
    }
    // Estimated for a full day and then divided, which loses less to the cut to whole units: a
    // turnover of 4.3 sells 103 units in a day, but only 4 in a single hour.
    const float perHour = GetOfflineIncomeSales(twin, 24, forBase, withOverCap) / 24;
    const Shared<ServiceBuilding> bar = FirstService(BuildingServiceType::Bar);
    const Shared<ServiceBuilding> export_ = FirstService(BuildingServiceType::Export);
    const float wBar = bar ? bar->GetViewOrigin()->GetFullUpgradesProgress(false) * 0.7f : 0;
    const float wExport =
        export_ ? export_->GetViewOrigin()->GetFullUpgradesProgress(false) * 0.3f : 0;
    // With the bar half upgraded (0.35) and the loading bay fully (0.3), 130 per hour makes `k`
    // 200, so they get 70 and 60. If neither has upgrades, both get 0 while the total stays
    // `perHour`.
    const float k = Ratio(perHour, wBar + wExport);
    for (const auto& [building, weight] : {std::pair{bar, wBar}, std::pair{export_, wExport}}) {
        if (!building) continue;
        _averageBuildingHourIncomeLookup.Set(building->BuildingId(), weight * k);
        if (!forBase) IncomeObjectDictionary.Edit().Set(building, weight * k);
    }
    (forBase ? _baseIncome : _income) = perHour;
    IncomeObjectDictionary.ForceEvent();
}

int AverageEconomicsService::GetOfflineSellBear(float hours, int& currentRes) {
    return GetOfflineSell(ResourceType::Beer, hours, currentRes);
}

int AverageEconomicsService::GetOfflineSellChocolate(float hours, int& currentRes) {
    return GetOfflineSell(ResourceType::Chocolate, hours, currentRes);
}

int AverageEconomicsService::GetOfflineSell(ResourceType product, float hours, int& currentRes) {
    const float perHour = _resources.GetOr(product, 0);
    // Uses the values left by the last estimate. With 6 and 4 per hour and a surplus lasting 5
    // hours, 10 hours sell 6 * 5 + 4 * 5 = 50. For 3 hours the second part would be negative, so
    // it counts as 0 and 18 are sold.
    const float sold = _turnoverMax * std::min(_overCapMelt, hours) +
                       std::max(0.0f, _turnover * (hours - _overCapMelt));
    float stock = std::trunc(static_cast<float>(currentRes) - sold);
    const float capacity = Get::Service<ResourceSystem>()->GetResourceCapacity(product);
    // Production refills the stock only for the hours after the surplus, and only up to the
    // capacity. From 130 - 50 = 80, 8 units over 5 hours would make 120, so it ends at 100. A
    // stock still at or above the capacity gains nothing and is not cut down to it.
    if (capacity > stock) {
        stock = std::trunc(
            std::min(std::max(0.0f, perHour * (hours - _overCapMelt)) + stock, capacity));
    }
    // The bar may open for longer than the brewhouse works, but a stock is never below nothing.
    currentRes = static_cast<int>(std::max(0.0f, stock));
    return static_cast<int>(sold);
}

} // namespace Source

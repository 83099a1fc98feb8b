// The estimate of the fishing location. Anglers arrive on foot and by car, fish at the piers, each
// visit taking bread from the pantry, and use the other services. How many fish depends on how many
// anglers the car park and the services let in, and on the bread: what the bakery makes, and what
// lies in the pantry over its capacity. A quotient by zero counts as 0, so a location without
// piers, staff, parking or arrivals earns nothing from them.
#include "state/income/average_economics_service.h"

#include "cards/collectibles/collectible_service.h"
#include "cards/model/collectible_events.h"
#include "characters/guests/guest_characters_spawn_system.h"
#include "core/settings/settings_linker.h"
#include "core/text/string_utils.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "state/income/passive_income_system.h"
#include "state/income/regular_income_estimate.h"
#include "state/model/balance/location_economy.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/resource_system.h"
#include "ui/calendar/date_time_utils.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_building.h"
#include "world/buildings/utility_buildings.h"
#include "world/interactables/interactable_objects_system.h"
#include "world/locations/location_load_service.h"

namespace Source {

namespace {

using ActorType = InteractableObjectActorType;
using ActionType = InteractableObjectActionType;

constexpr float FishingSecondsPerHour = 3600;

float FishingQuotient(float dividend, float divisor) {
    return divisor == 0 ? 0 : dividend / divisor;
}

// A missing economy, an unknown key and a text that is no number all give 0, which brings the term
// using the constant to 0 instead of stopping the estimate.
float FishingConstant(std::string_view key) {
    const auto& economy = Get::Service<LocationLoadService>()->CurrentLocationEconomy();
    const auto text = economy ? economy->GetLocationConstantValue(key) : std::nullopt;
    return text ? ParseFloat(*text).value_or(0) : 0;
}

bool IsFishingService(BuildingServiceType type) {
    return type == BuildingServiceType::Fishing || type == BuildingServiceType::FishingDiving ||
           type == BuildingServiceType::FishingBig;
}

// In the order of the buildings system.
List<Shared<ServiceBuilding>> FishingLocationServices() {
    List<Shared<ServiceBuilding>> services;
    for (const Shared<Building>& building : Get::Service<BuildingsSystem>()->Buildings()) {
        if (const auto service = building.As<ServiceBuilding>()) services.Add(service);
    }
    return services;
}

float LengthOf(const GameDayTimeInterval& window) {
    return RegularIncomeEstimate::WorkingHoursOf(window);
}

// The nearest whole number, and the even one of two equally near.
int RoundToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

} // namespace

// Sums the passive income of every object. With `forStat`, buildings are also recorded: current
// income is set in `IncomeObjectDictionary`, while base income is added only to an entry the
// lookup already has.
float AverageEconomicsService::CalculateFishingPassiveIncome(bool forBase, bool forStat) {
    float total = 0;
    Get::Service<PassiveIncomeSystem>()->ForeachPassiveIncomeObject(
        [&](const Shared<IPassiveIncomeObject>& object) {
            const float income = object->GetPassiveIncomePerGameHour(forBase);
            total += income;
            const Shared<Building> building = object.As<Building>();
            if (!forStat || !building) return;
            if (!forBase) {
                IncomeObjectDictionary.Edit().Set(building, income);
            } else if (float* entry =
                           _averageBuildingHourIncomeLookup.Find(building->BuildingId())) {
                *entry += income;
            }
        });
    return total;
}

// Works out what the services can take, how many visits the anglers and the bread allow, and what
// each service earns from them. `forStat` decides whether the incomes are recorded. Either way the
// working members are replaced, and `GetBreadAfterOfflineIncome` and `CalculateCollection` read
// them, so those describe the last calculation made.
float AverageEconomicsService::CalculateIncomeFishing(float gameHours, bool forBase, bool forStat) {
    const float timeFactor = Get::Settings().Gameplay->GameTimeFactor;
    const InteractableObjectsSystem& points = *Get::Service<InteractableObjectsSystem>();
    const BuildingsSystem& buildings = *Get::Service<BuildingsSystem>();
    const Shared<ParkingBuilding> parking = buildings.GetBuildingOfType<ParkingBuilding>();
    const Shared<ProductionBuilding> bakery =
        buildings.GetBuildingsOfType<ProductionBuilding>().FirstOrDefault([](const auto& building) {
            return building->ServiceType() == BuildingServiceType::Production;
        });

    _totalRealFishingWeightCollected = 0;
    // Cleared before the passive incomes are taken, since they are the first entries of the new
    // record and would otherwise be lost.
    if (!forBase && forStat) IncomeObjectDictionary.Edit().Clear();
    float totalHourIncome = CalculateFishingPassiveIncome(forBase, forStat);

    // What each service can take in a game hour.
    const List<Shared<ServiceBuilding>> services = FishingLocationServices();
    _interactionCapacityFish.Clear();
    Map<std::string, float> interactionCapacityGen;
    float totalGeneralServiceInteractionCapacity = 0, breadWanted = 0, busySeconds = 0,
          slotsTotal = 0;
    for (const Shared<ServiceBuilding>& service : services) {
        const auto slots = static_cast<float>(
            std::min(points.GetActiveCount(ActorType::FishingGuest, ActionType::Generic, service),
                     service->CurrentServingCapacity()));
        const float duration =
            service->GetSecondaryStatValue(BuildingSecondaryStatType::ServiceDuration).value_or(0);
        // A game hour lasts 3600 / `timeFactor` real seconds. With a factor of 60, 3 slots and a
        // duration of 20 seconds, that is 60 * 3 / 20 = 9 visits per game hour.
        const float capacity =
            FishingQuotient(FishingSecondsPerHour / timeFactor * slots, duration);
        busySeconds += slots * duration;
        slotsTotal += slots;
        const ServiceBuildingEconomy& record = service->BuildingEconomy();
        if (IsFishingService(service->ServiceType())) {
            _interactionCapacityFish.Set(service->BuildingId(), capacity);
            // Opening hours are spread over the whole day: a pier open for 12 hours that takes 9
            // visits of 2 bread wants 12 * (9 * 2 / 24) = 9 bread per game hour.
            breadWanted +=
                LengthOf(record.WorkingHours) * (capacity * record.ResourceConsumption / 24);
        } else {
            interactionCapacityGen.Set(service->BuildingId(), capacity);
            totalGeneralServiceInteractionCapacity += capacity;
        }
    }
    const float totalFishing =
        _interactionCapacityFish.Values().Sum([](float capacity) { return capacity; });
    _totalFishingInteractionCapacity = totalFishing;

    // How many visits the arrivals make.
    const float visitsPerAngler = FishingConstant("ServicesVisitedPerCustomer");
    const float queueing = FishingConstant("ServiceQueueCoefficient");
    const auto parkingPoints =
        static_cast<float>(parking ? points.GetActiveCount(parking, ActionType::Generic) : 0);
    const auto& arrivals = *Get::Service<GuestCharactersSpawnSystem>();
    // Both values are divided into 60 below, so a larger one means fewer anglers, and 0 means none
    // of that kind.
    const auto onFoot =
        static_cast<float>(arrivals.GetCurrentRateForActor(ActorType::FishingGuest, false));
    const auto byCar =
        static_cast<float>(arrivals.GetCurrentRateForActor(ActorType::FishingGuest, true));
    const float parkingDuration =
        parking
            ? parking->GetSecondaryStatValue(BuildingSecondaryStatType::ServiceDuration).value_or(0)
            : 0;
    const auto& info = Get::Service<LocationLoadService>()->CurrentLocationInfo();
    const float spawnHours = info ? LengthOf(info->GuestsSpawnTimeBounds) : 0;

    // The average bread of a visit, weighted by capacity and lowered for closed hours. If one pier
    // wants 9 bread for 9 visits and another 12 for 3, it is 21 / 12 = 1.75.
    _weightedAvgFishingResConsumption = FishingQuotient(breadWanted, totalFishing);
    const float perVisit = _weightedAvgFishingResConsumption;
    const float averageDuration = FishingQuotient(busySeconds, slotsTotal);
    // The tightest of three limits counts: the parking time, the arrivals by car, and how fast
    // anglers finish their visits and free the parking points. With a factor of 60, 30 seconds of
    // parking give 2, a car value of 20 gives 3, and 5 points with a queue coefficient of 1.5, 2
    // visits and 25 seconds give 0.8 * 5 = 4, so the result is 2.
    const float carsPerHour =
        std::min({FishingQuotient(FishingSecondsPerHour, parkingDuration * timeFactor),
                  FishingQuotient(60, byCar),
                  FishingQuotient(FishingSecondsPerHour,
                                  timeFactor * queueing * visitsPerAngler * averageDuration) *
                      parkingPoints});
    // The visits that the arrivals make are capped by what all services together can take, so
    // extra anglers earn nothing once the services are full.
    const float limitedServiceInteractionsCapacity =
        std::min(visitsPerAngler * (FishingQuotient(60, onFoot) + carsPerHour) / 25 * spawnHours,
                 totalFishing + totalGeneralServiceInteractionCapacity);
    _limitedFishingResConsumption =
        perVisit *
        (FishingQuotient(totalFishing, totalFishing + totalGeneralServiceInteractionCapacity) *
         limitedServiceInteractionsCapacity);
    const float wanted = _limitedFishingResConsumption;

    // How long the bread lasts.
    const ResourceSystem& resources = *Get::Service<ResourceSystem>();
    const float capacity = resources.GetResourceCapacity(ResourceType::Bread);
    const float baked = bakery ? bakery->GetResourceIncomePerGameHour(forBase) : 0;
    _regularBreadAvailable = FishingConstant("NonOverlapCoefficient") * std::min(capacity, baked);
    _breadOvercap = std::max(resources.GetResource(ResourceType::Bread) - capacity, 0.0f);
    // Bread above the capacity is used first, at the full wanted rate. With 130 bread, a capacity
    // of 100 and 10 wanted per hour, it lasts 3 of 8 hours and leaves 5 regular ones. The cap at
    // `gameHours` keeps the regular hours from going negative.
    _overcapConsumptionGHours = std::min(FishingQuotient(_breadOvercap, wanted), gameHours);
    _regularConsumptionGHours = gameHours - _overcapConsumptionGHours;
    // Averages the bread used over both stretches and turns it back into visits. With 10 wanted, 6
    // supplied and 1.5 per visit, those 8 hours give (10 * 3 + 5 * 6) / 8 = 7.5 bread, or 5 visits
    // per game hour.
    const float realFishingInteractions = FishingQuotient(
        FishingQuotient(wanted * _overcapConsumptionGHours +
                            _regularConsumptionGHours * std::min(wanted, _regularBreadAvailable),
                        gameHours),
        perVisit);

    for (const Shared<ServiceBuilding>& service : services) {
        const float earned = service->GetActiveIncome(forBase);
        const ServiceBuildingEconomy& record = service->BuildingEconomy();
        float income = 0;
        if (const float* capacityHere = _interactionCapacityFish.Find(service->BuildingId())) {
            const float share =
                FishingQuotient(realFishingInteractions * *capacityHere, totalFishing);
            // Cut to a whole number for each pier before adding, so two piers with 2.7 each count
            // as 4 and not 5.
            _totalRealFishingWeightCollected +=
                static_cast<int>(share * record.ResourceGeneration * gameHours);
            income = earned * share * gameHours;
        } else {
            // The other services share the visits that the piers did not get, so their part grows
            // when bread is short. The first loop put each service into one of the two maps, so
            // `At` finds an entry here.
            income = earned / 24 * LengthOf(record.WorkingHours) * gameHours *
                     (FishingQuotient(interactionCapacityGen.At(service->BuildingId()),
                                      totalGeneralServiceInteractionCapacity) *
                      (limitedServiceInteractionsCapacity - realFishingInteractions));
        }
        totalHourIncome += income;
        if (!forStat) continue;
        if (!forBase) IncomeObjectDictionary.Edit().Set(service, income);
        _averageBuildingHourIncomeLookup.Set(service->BuildingId(), income);
    }

    if (forStat) {
        if (forBase) {
            _baseIncome = totalHourIncome;
        } else {
            _income = totalHourIncome;
            IncomeObjectDictionary.ForceEvent();
        }
    }
    // The credit of an event that ends while the player is away starts from this.
    const Shared<PlayerProgressData>& progress =
        Get::Service<ProgressStorageService>()->ProgressData();
    if (const Shared<LocationModel>* active =
            progress ? progress->Locations.Find(progress->ActiveLocation.value_or("")) : nullptr) {
        (*active)->TimeLimitedData->CustomEventKey.Set(
            "LastLocationProgress", ToText(Get::ViewVars().CurrentLocationStarsProgress.Value()));
    }
    return totalHourIncome;
}

float AverageEconomicsService::GetOfflineIncomePerGameHourFishing(float gameHours, bool forBase) {
    // With no time away the calculation is skipped, and the members keep the values of the run
    // before.
    return gameHours <= 0 ? 0 : CalculateIncomeFishing(gameHours, forBase, /*forStat=*/false);
}

int AverageEconomicsService::GetBreadAfterOfflineIncome() const {
    // What is left of the surplus counts if it exceeds the regular supply. From a surplus of 30
    // with 10 wanted per hour, 2 hours leave 10, which beats a supply of 6; after 3 hours the 6
    // count. The last calculation must have covered the same absence.
    return static_cast<int>(
        std::max(_regularBreadAvailable,
                 _breadOvercap - _overcapConsumptionGHours * _limitedFishingResConsumption));
}

// The first day runs to the next local midnight; every later hour counts as the second day.
void AverageEconomicsService::CalculateCollection(float gameHours, int startOfflineTime) {
    const DateTime start = DateTimeUtils::UnixTimeToDateTime(startOfflineTime).ToLocalTime();
    const double toMidnight = (start.Date().AddDays(1) - start).TotalSeconds();
    const float timeFactor = Get::Settings().Gameplay->GameTimeFactor;
    // Real seconds become game hours: leaving at 23:00 with a factor of 60 gives 3600 * 60 / 3600
    // = 60. Of 100 game hours away, 60 fall on the first day and 40 on the second.
    const float day1 =
        std::min(timeFactor * static_cast<float>(toMidnight) / FishingSecondsPerHour, gameHours);
    Log::Info(Format("Collectible day1 {0}h", day1));
    // Surplus hours come first in the absence, so they fill the first day before the second. If
    // they last 70 of those 100 hours, the days get 60 and 10.
    const float over1 = std::min(_overcapConsumptionGHours, day1);
    DropCollectibles(over1, day1 - over1, start);
    if (gameHours - day1 <= 0) return;

    Log::Info(Format("Collectible day2 {0}h", gameHours - day1));
    const float over2 = std::max(0.0f, _overcapConsumptionGHours - over1);
    DropCollectibles(over2, gameHours - day1 - over2, start.AddDays(1));
}

void AverageEconomicsService::DropCollectibles(float overHours, float regularHours, DateTime date) {
    const auto& economy = Get::Service<LocationLoadService>()->CurrentLocationEconomy();
    const CollectibleService& collectibles = *Get::Service<CollectibleService>();
    const float visits = FishingQuotient(
        _limitedFishingResConsumption * overHours +
            std::min(_limitedFishingResConsumption, _regularBreadAvailable) * regularHours,
        _weightedAvgFishingResConsumption);
    for (const auto& [pierId, capacity] : _interactionCapacityFish) {
        const auto place = economy ? economy->GetLocationBuilding(pierId) : nullptr;
        const auto pier = place ? place->Economy.As<FishingBuildingEconomy>() : nullptr;
        if (!pier) continue;
        for (const std::string& id : pier->CollectibleItems) {
            // A pier gets visits by its share of the capacity. The chance depends on the date,
            // which is why `CalculateCollection` splits the absence by day.
            const float expected = visits *
                                   FishingQuotient(capacity, _totalFishingInteractionCapacity) *
                                   collectibles.GetCollectibleChanceForCustomDay(id, date);
            // No draw is made: the expected count itself is rounded, so 0.5 gives 0 and is
            // skipped, while 1.5 gives 2.
            const int count = RoundToEven(expected);
            if (count <= 0) continue;
            PublishOnView(EventCollectibleObtain{
                .CollectibleId = id, .Count = count, .IsOfflineObtain = true});
            Log::Info(Corvane::Utils::StringUtils::AddColorTag(
                Format("{0} dropped {1} count {2}", pierId, id, count), "00FFFFFF"));
        }
    }
}

} // namespace Source

// The school of magic: pupils want a number of lessons and other visits a day, which grows with the
// school's stars; a share of them goes to the classrooms and the rest to the other services, each
// taking as much as its open places can serve in its working hours. Classrooms also produce the
// event's points in proportion to what they teach.
#include "state/income/average_economics_service.h"

#include "core/settings/settings_linker.h"
#include "presentation/model/view_common_vars.h"
#include "state/income/passive_income_system.h"
#include "state/income/regular_income_estimate.h"
#include "state/model/balance/location_economy.h"
#include "state/model/save/location_model.h"
#include "state/progress/progress_storage_service.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/room_building.h"
#include "world/buildings/service_building.h"
#include "world/interactables/interactable_objects_system.h"
#include "world/locations/location_load_service.h"

namespace Source {

namespace {

// Each visit takes the building's service time and this many seconds more.
constexpr float SecondsBetweenVisits = 4;
constexpr float SecondsPerGameHour = 3600;

// Decides which of the two visitor pools a building draws on. A classroom type missing here would
// compete with the ordinary services and produce no points.
bool IsClassroom(BuildingServiceType type) {
    using enum BuildingServiceType;
    return type == Classroom || type == ClassroomBeastCare || type == ClassroomAlchemy ||
           type == ClassroomSpells;
}

float ConstantOf(const LocationEconomy* economy, std::string_view key) {
    // No economy, an unknown key and unreadable text all give 0, so the calculation goes on
    // without that constant.
    if (!economy) return 0;
    return ParseFloat(economy->GetLocationConstantValue(key).value_or("")).value_or(0);
}

// A table that can serve nothing takes no share.
float ShareOf(float part, float whole) { return whole > 0 ? part / whole : 0; }

float SumOf(const Map<std::string, float>& caps) {
    float sum = 0;
    for (const auto& entry : caps) sum += entry.Value;
    return sum;
}

// Visits a day that the building's open places can serve.
float DailyCapacityOf(const ServiceBuilding& building, int slots) {
    // The building's own stat takes precedence; the balance value is used when the stat is absent.
    const float duration =
        building.GetSecondaryStatValue(BuildingSecondaryStatType::ServiceDuration)
            .value_or(static_cast<float>(building.BuildingEconomy().BaseServiceDuration));
    const float hours =
        RegularIncomeEstimate::WorkingHoursOf(building.BuildingEconomy().WorkingHours);
    // The first quotient is the length of a game hour in the seconds of the service duration. With
    // a time factor of 60 it is 60; a duration of 16 plus the pause of 4 then allows 3 visits an
    // hour, and 2 places over 10 hours serve 60 a day.
    return SecondsPerGameHour / Get::Settings().Gameplay->GameTimeFactor /
           (duration + SecondsBetweenVisits) * static_cast<float>(slots) * hours;
}

} // namespace

float AverageEconomicsService::GetOfflineIncomePerGameHourWizardry(float gameHours, bool forBase) {
    // Stops here for zero or negative hours, because the calculation divides by gameHours. The
    // result covers the whole period, not one hour.
    return gameHours <= 0 ? 0 : CalculateIncomeWizardry(gameHours, forBase, /*forStat=*/false);
}

int AverageEconomicsService::GetOfflinePoints() const {
    // Reads what the latest calculation left behind, so that has to run first. A part of a point
    // counts as a whole one: 12.1 gives 13.
    return static_cast<int>(std::ceil(_totalRealPointsCollected));
}

// Works in two passes over the buildings. The first finds how many visits each could serve, the
// second splits the actual demand in proportion to that. forBase asks the buildings for income
// without bonuses, and forStat stores the hourly figures for later readers. The classroom
// capacities and the collected points are rebuilt on every run, whatever the flags.
float AverageEconomicsService::CalculateIncomeWizardry(float gameHours, bool forBase,
                                                       bool forStat) {
    _interactionCapacityClassrooms.Clear();
    _totalRealPointsCollected = 0;
    float totalHourIncome = 0;

    // Rooms and parking earn by the hour, whoever is in them.
    if (!forBase) IncomeObjectDictionary.Edit().Clear();
    Get::Service<PassiveIncomeSystem>()->ForeachPassiveIncomeObject(
        [&](const Shared<IPassiveIncomeObject>& object) {
            const float income = object->GetPassiveIncomePerGameHour(forBase);
            totalHourIncome += income;
            const Shared<Building> building = object.As<Building>();
            // An object that is not a building still counts in the total but has no entry of its
            // own.
            if (!forStat || !building) return;
            if (!forBase)
                IncomeObjectDictionary.Edit().Set(building, income);
            else if (float* entry = _averageBuildingHourIncomeLookup.Find(building->BuildingId()))
                *entry += income;
        });

    Map<std::string, float> interactionCapacityService;
    Map<std::string, int> servicesSlotsAvailable;
    int roomCurrentCapacity = 0;
    const List<Shared<Building>> buildings = Get::Service<BuildingsSystem>()->Buildings();
    const auto points = Get::Service<InteractableObjectsSystem>();
    for (const Shared<Building>& building : buildings) {
        if (const auto room = building.As<RoomBuilding>())
            roomCurrentCapacity += room->GuestsCount();
        const auto service = building.As<ServiceBuilding>();
        if (!service) continue;
        // A closed building offers no places, which makes its capacity and its share 0.
        const int open =
            service->IsOpen()
                ? points->GetActiveCount(InteractableObjectActorType::Guest,
                                         InteractableObjectActionType::Generic, building)
                : 0;
        // A visit needs both an active point and serving capacity: 5 points with a capacity of 3
        // give 3 slots.
        const int slots = std::min(open, service->CurrentServingCapacity());
        servicesSlotsAvailable.Set(service->BuildingId(), slots);
        // Reception has no visitor pool. It is paid by the number of guests in the second pass, so
        // its capacity must not dilute the shares of the others.
        if (service->ServiceType() == BuildingServiceType::Reception) continue;
        (IsClassroom(service->ServiceType()) ? _interactionCapacityClassrooms
                                             : interactionCapacityService)
            .Set(service->BuildingId(), DailyCapacityOf(*service, slots));
    }

    const LocationEconomy* economy =
        Get::Service<LocationLoadService>()->CurrentLocationEconomy().Get();
    const float least = ConstantOf(economy, "GuestInteractionPerDayMin");
    const float most = ConstantOf(economy, "GuestInteractionPerDayMax");
    const float classroomsPercent = ConstantOf(economy, "ClassroomsPercent");
    const float progress = Clamp(Get::ViewVars().CurrentLocationStarsProgress.Value(), 0.0f, 1.0f);
    // With a minimum of 2, a maximum of 6, half of the stars' progress and 10 guests, the demand
    // is (2 + 4 * 0.5) * 10 = 40 visits a day. Without guests it is 0.
    const float wanted =
        (least + (most - least) * progress) * static_cast<float>(roomCurrentCapacity);

    const float allServices = SumOf(interactionCapacityService);
    const float allClassrooms = SumOf(_interactionCapacityClassrooms);
    // ClassroomsPercent is used as a fraction from 0 to 1. At 0.25, a demand of 40 sends 30 visits
    // to the services and 10 to the classrooms. If the services can take only 20, the other 10 are
    // lost and do not move to the classrooms.
    const float serviceInteractionPerDay = std::min(allServices, (1 - classroomsPercent) * wanted);
    const float classroomsnIteractionPerDay = std::min(allClassrooms, classroomsPercent * wanted);

    for (const Shared<Building>& building : buildings) {
        const auto service = building.As<ServiceBuilding>();
        if (!service) continue;
        const std::string& id = service->BuildingId();
        const float income = service->GetActiveIncome(forBase);
        float perHour = 0;
        if (service->ServiceType() == BuildingServiceType::Reception) {
            // Whole pairs of guests are counted by integer division, so 7 guests pay as 3.
            perHour = income * static_cast<float>(roomCurrentCapacity / 2) / 24;
        } else if (IsClassroom(service->ServiceType())) {
            // Since the visits were capped at the summed capacity, a split in proportion to
            // capacity never gives a building more than it can serve.
            const float share = ShareOf(_interactionCapacityClassrooms.GetOr(id), allClassrooms);
            // Covers all of gameHours, unlike perHour below. A share of 0.25, an amount of 4, 12
            // hours and 24 visits a day produce 0.25 * 4 * 12 * 24 / 24 = 12 points.
            const float produced =
                share * service->GetPrimaryStatValue(BuildingPrimaryStatType::ProductionAmount) *
                gameHours * classroomsnIteractionPerDay / 24;
            _averageBuildingHourResourcesIncomeLookup.Set(id, produced);
            _totalRealPointsCollected += produced;
            perHour = income * share * classroomsnIteractionPerDay / 24;
        } else {
            perHour = income * ShareOf(interactionCapacityService.GetOr(id), allServices) *
                      serviceInteractionPerDay / 24;
        }
        totalHourIncome += perHour;
        if (!forStat) continue;
        if (!forBase) IncomeObjectDictionary.Edit().Set(building, perHour);
        _averageBuildingHourIncomeLookup.Set(id, perHour);
    }

    // Turns the points of the whole period back into an hourly rate; gameHours must not be 0 here.
    const float pointsPerHour = _totalRealPointsCollected / gameHours;
    if (forStat) {
        if (forBase) _baseIncome = totalHourIncome;
        _resources.Set(ResourceType::WizardryPoints, pointsPerHour);
        if (!forBase) {
            _income = totalHourIncome;
            // Raised last, when the dictionary and _income are both complete, so that listeners
            // read figures of the same run.
            IncomeObjectDictionary.ForceEvent();
        }
    }
    // What the school earns in points an hour, for its place on the board while the player is away.
    const auto& progressData = Get::Service<ProgressStorageService>()->ProgressData();
    if (const auto* active =
            progressData->Locations.Find(progressData->ActiveLocation.value_or(""))) {
        // Written on every run for an active event location, including runs that store no
        // statistics.
        if ((*active)->LocationType == LocationType::WizardryEvent)
            (*active)->TimeLimitedData->CustomEventKey.Set("Turnover", ToText(pointsPerHour));
    }
    return totalHourIncome * gameHours;
}

} // namespace Source

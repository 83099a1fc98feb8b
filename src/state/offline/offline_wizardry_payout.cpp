// What the school of magic brings in while the player is away: coins, and the points of its
// lessons, shared among the teams by the pupils each team's dormitories hold.
#include "events/locations/wizardry_location_special_logic.h"
#include "state/income/average_economics_service.h"
#include "state/model/events/resource_events.h"
#include "state/offline/offline_employee_resign_service.h"
#include "state/offline/offline_income_system.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/room_building.h"

namespace Source {

namespace {

void PublishPoints(ResourceType type, int points) {
    ViewEventBus::Publish(EventResourceIncomeProduced{
        .ResourceType = type, .ResourceAmount = static_cast<float>(points), .IsCapped = false});
}

// Each dormitory's team gets its share of the points by its pupils; what the rounding leaves
// goes to the team of one dormitory drawn at random.
void ShareAmongTeams(int points) {
    const auto rooms = Get::Service<BuildingsSystem>()->GetBuildingsOfType<DormitoryRoomBuilding>();
    if (rooms.IsEmpty()) return;
    int pupils = 0;
    for (const auto& room : rooms) pupils += room->GuestsCount();
    int shared = 0;
    for (const auto& room : rooms) {
        const int share =
            pupils > 0 ? std::max(0, static_cast<int>(static_cast<float>(room->GuestsCount()) /
                                                      static_cast<float>(pupils) * points))
                       : 0;
        shared += share;
        PublishPoints(WizardryLocationSpecialLogic::GetResourcesTypeByTeam(room->GetTeamType()),
                      share);
    }
    if (shared == points) return;
    const auto& drawn = rooms[Random::Range(0, rooms.Count())];
    PublishPoints(WizardryLocationSpecialLogic::GetResourcesTypeByTeam(drawn->GetTeamType()),
                  points - shared);
}

} // namespace

void OfflineIncomeSystem::PayWizardry(float time) {
    const Absence absence = BeginPayout(time);
    AverageEconomicsService& economics = *Get::Service<AverageEconomicsService>();
    economics.TryRecalculate();
    const float earned = economics.GetOfflineIncomePerGameHour(absence.GameHours);
    // Read before the estimate of the campaign's hours replaces it.
    const int points = economics.GetOfflinePoints();
    const float income = EventIncome(earned, absence.Hours, LocationType::WizardryEvent);
    const ResignLookup resignations =
        Get::Service<OfflineEmployeeResignService>()->TryResign(absence.Coins + income);

    PublishPoints(ResourceType::WizardryPoints, points);
    ShareAmongTeams(points);

    OpenEventReport(PopupType::WizardryOfflineIncomeWindow, points, income, Settle(absence, income),
                    time, resignations);
}

} // namespace Source

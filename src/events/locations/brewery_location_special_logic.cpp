/*
 * Supplies the brewery and chocolate events with their progress figure and step counts. Progress
 * is read from the saved player data on every call, so nothing here can go stale; the kind and
 * product given at construction select the location and the resource. The brewery also strips its
 * two event managers from the installation data when the location finishes. OnInit has to run
 * before the other calls, because it fetches the services they use.
 */
#include "events/locations/brewery_location_special_logic.h"

#include "events/model/event_reward_milestone.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "state/model/events/reward_events.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/installation_data_storage_service.h"

namespace Source {

void SalesLocationSpecialLogic::OnInit() {
    _progressStorageService = Get::Service<ProgressStorageService>();
}

// Only one location of a kind is expected in the save; the first one is read.
float SalesLocationSpecialLogic::GetProgressValue() {
    const Shared<PlayerProgressData>& progress = _progressStorageService->ProgressData();
    if (!progress) return 0;
    for (const auto& [id, location] : progress->Locations) {
        if (location->LocationType != _kind) continue;
        return location->TimeLimitedData
                   ? location->TimeLimitedData->ResourcesSold.GetOr(_product, 0)
                   : 0;
    }
    return 0;
}

int SalesLocationSpecialLogic::GetMaxStep(const EventGoalStateViewOrigin& origin) {
    return origin.Milestones.Value().Count();
}

int SalesLocationSpecialLogic::GetStep(const LocationEventGoalStateViewOrigin& origin) {
    // Without a current milestone the step is 0, the same value GetStartStep reports.
    const Shared<EventRewardMilestone>& current = origin.CurrentMilestone.Value();
    return current ? current->MilestoneId : 0;
}

void BreweryLocationSpecialLogic::OnInit() {
    SalesLocationSpecialLogic::OnInit();
    _installationDataStorage = Get::Service<Data::InstallationDataStorageService>();
}

void BreweryLocationSpecialLogic::ProcessFinishLocation() {
    List<ManagerOfferType>& managers = _installationDataStorage->Model()->Managers;
    const int removed = managers.RemoveAll([](ManagerOfferType offer) {
        return offer == ManagerOfferType::DoubleProfitBreweryConsumable ||
               offer == ManagerOfferType::ExtendedOfflineIncomeBreweryConsumable;
    });
    // Kept on disk as well, or the next start would bring them back.
    if (removed > 0) _installationDataStorage->Save();
    // Published even when nothing was removed, so listeners cannot take it as proof of a change.
    PublishOnView(EventUpdatePaidManagers{});
}

} // namespace Source

#include "events/locations/location_event_reward_system.h"

#include "events/model/event_goal_progress.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/location_special_logic_service.h"

namespace Source {
namespace {

Handle<IPopup> GetOrCreate(Map<PopupType, Handle<IPopup>>& cache, PopupType type, bool create) {
    if (const Handle<IPopup>* cached = cache.Find(type); cached && *cached) return *cached;
    if (!create) return nullptr;
    Handle<IPopup> popup = PopupManager::Instance()->GetPopupByType(type);
    if (popup) cache.Set(type, popup);
    return popup;
}

} // namespace

Shared<LocationEventGoalStateViewOrigin>
LocationEventRewardSystem::GetViewOrigin(const std::string& /*locationId*/) const {
    return nullptr;
}

int LocationEventRewardSystem::GetNumberOfWeek(const std::string& locationId) const {
    const auto& progress = Get::Service<ProgressStorageService>()->ProgressData();
    const auto location = progress->Locations.GetOr(locationId);
    if (location && location->TimeLimitedData && location->TimeLimitedData->NumberOfWeek != 0)
        return location->TimeLimitedData->NumberOfWeek;
    return DateTimeUtils::GetNumberOfWeek();
}

bool LocationEventRewardSystem::IsEventRewardAvailable(const std::string& locationId) const {
    return Get::Service<LocationSpecialLogicService>()->IsLocationRewardAvailable(locationId);
}

int LocationEventRewardSystem::GetStep(const LocationEventGoalStateViewOrigin& origin) const {
    return Get::Service<LocationSpecialLogicService>()->GetStep(origin);
}

int LocationEventRewardSystem::GetMaxStep(const LocationEventGoalStateViewOrigin& origin) const {
    return Get::Service<LocationSpecialLogicService>()->GetMaxStep(origin);
}

void LocationEventRewardSystem::CheckUnclaimedRewards(EventGoalStateViewOrigin& origin) const {
    origin.IsUnclaimedRewardActive.SetValue(EventGoalProgress::HasClaimableMilestone(origin));
}

Handle<IPopup> LocationEventRewardSystem::GetOrCreateEventPopup(PopupType type, bool create) {
    return GetOrCreate(_eventPopups, type, create);
}

Handle<IPopup> LocationEventRewardSystem::GetOrCreateFinishPopup(PopupType type, bool create) {
    return GetOrCreate(_finishPopups, type, create);
}

} // namespace Source

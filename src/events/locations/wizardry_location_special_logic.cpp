/*
 * Turns successful guest actions in point-earning buildings into team points, and has the player
 * name the school. Loading the location attaches a handler to those buildings and opens the naming
 * window unless the save says it was shown; unloading detaches the handler. Starting the location
 * clears that flag, so the next load asks for a name. The name itself is handled by a
 * UserEventNameLogic that is created on first need from whichever economy is known then, so the
 * economy has to be set before it. Progress and reward checks read the saved location data.
 */
#include "events/locations/wizardry_location_special_logic.h"

#include "characters/guests/guest_character.h"
#include "characters/guests/guest_character_ai.h"
#include "core/utilities/location_info_util.h"
#include "events/model/live_events.h"
#include "presentation/model/building_view_origin.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "presentation/model/location_info.h"
#include "state/model/balance/location_economy.h"
#include "state/model/events/resource_events.h"
#include "state/progress/progress_storage_service.h"
#include "ui/windows/popup_queue_service.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_building.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/events/location_events.h"

namespace Source {

ResourceType WizardryLocationSpecialLogic::GetResourcesTypeByTeam(TeamType team) {
    switch (team) {
    case TeamType::Tembrook: return ResourceType::TembrookPoints;
    case TeamType::Quillrun: return ResourceType::QuillrunPoints;
    case TeamType::Ossendale: return ResourceType::OssendalePoints;
    default: return ResourceType::VarnholdPoints;
    }
}

void WizardryLocationSpecialLogic::OnInit() {
    _progressStorageService = Get::Service<ProgressStorageService>();
    _popupQueue = Get::Service<PopupQueueService>();
    _buildingsSystem = Get::Service<BuildingsSystem>();
    _locationsCacheSystem = Get::Service<LocationsCacheSystem>();
}

// The logic listens from the load of the school to its unload.
void WizardryLocationSpecialLogic::OnSubscribe(const EventLocationLoaded& e) {
    // The handler goes on the buildings present at this moment, and only on those that generate a
    // resource.
    for (const Shared<ServiceBuilding>& building : PointBuildings())
        building->OnSuccessfulAIAction.Add(this,
                                           &WizardryLocationSpecialLogic::OnSuccessfulAIAction);
    EventSubscriber::Subscribe<EventLocationUnloaded>(
        &WizardryLocationSpecialLogic::OnLocationUnloaded);
    // The save handler is registered before the call below can ask for the naming window, so a
    // name confirmed there finds its listener.
    SubscribeOnView(&WizardryLocationSpecialLogic::OnSaveSchoolName);
    OnEventLocationLoad(e);
}

void WizardryLocationSpecialLogic::OnEventLocationLoad(const EventLocationLoaded& e) {
    // An economy already set by OnLocationStart or by an earlier name request is kept; the event's
    // own is used only when there is none. This has to come before CreateNameLogic, which hands
    // the economy over.
    if (!_locationEconomy) _locationEconomy = e.Economy;
    if (!_userEventNameLogic) CreateNameLogic();
    if (!_userEventNameLogic->IsUserEventNameWindowShowed()) OpenSchoolNameWindow();
}

void WizardryLocationSpecialLogic::OnLocationUnloaded() {
    // The handlers sit on the buildings themselves, so each building has to be visited to remove
    // them; one that outlives the unload would otherwise go on calling this object.
    for (const Shared<ServiceBuilding>& building : PointBuildings())
        building->OnSuccessfulAIAction.RemoveAllOf(this);
}

void WizardryLocationSpecialLogic::OnSaveSchoolName(const EventSaveSchoolName& e) {
    // A name can arrive before anything else has needed the name logic, so it is made here too.
    if (!_userEventNameLogic) CreateNameLogic();
    _userEventNameLogic->SaveName(e.SchoolName);
}

void WizardryLocationSpecialLogic::OnSuccessfulAIAction(
    const Handle<GuestCharacterAI>& guest, const Shared<ServiceBuildingViewOrigin>& origin) {
    if (!guest || !origin) return;
    const Handle<GuestCharacter>& pupil = guest->Character;
    const ResourceType resource = GetResourcesTypeByTeam(pupil->TeamType);
    const float amount = origin->PrimaryStats.GetOr(BuildingPrimaryStatType::ProductionAmount);
    // The same amount goes to the view, for display, and to the pupil's resource change below; the
    // two must stay equal or the player would see a different income from the one applied.
    PublishOnView(EventResourceIncomeProduced{
        .ResourceType = resource, .ResourceAmount = amount, .IsCapped = false});
    pupil->ModifyResource(resource, amount);
}

List<Shared<ServiceBuilding>> WizardryLocationSpecialLogic::PointBuildings() const {
    if (!_buildingsSystem) return {};
    return _buildingsSystem->GetBuildingsOfType<ServiceBuilding>().Where([](const auto& building) {
        // Default stands for a building that generates no resource, so its services earn no team
        // points.
        return building->BuildingEconomy().ResourceGenerationType != ResourceType::Default;
    });
}

void WizardryLocationSpecialLogic::OnLocationStart(const std::string& locationId) {
    // When the cache has no data for this id, the economy held so far stays in place.
    if (const Shared<LocationInfo> info = _locationsCacheSystem->GetData(locationId))
        _locationEconomy = LocationInfoUtil::GetLocationEconomy(*info);
    if (!_userEventNameLogic) CreateNameLogic();
    // Only the flag is reset. A name saved in an earlier run stays in the save, so the window
    // offers that name again instead of a generated one.
    _userEventNameLogic->SaveIsUserEventNameWindowShowed(false);
}

float WizardryLocationSpecialLogic::GetProgressValue() {
    const auto& progress = _progressStorageService->ProgressData();
    for (const auto& [id, location] : progress->Locations) {
        // The first location of the wizardry type decides the result and the search ends there;
        // with none in the save the progress is 0.
        if (location->LocationType != LocationType::WizardryEvent) continue;
        return location->TimeLimitedData->ResourcesCurrent.GetOr(ResourceType::WizardryPoints);
    }
    return 0;
}

bool WizardryLocationSpecialLogic::IsRewardAvailable(const std::string& locationId) {
    // Both conditions must hold: some points have been earned, and the tutorial module that starts
    // this location is completed. A location without cached data gives no reward.
    if (GetProgressValue() <= 0) return false;
    const Shared<LocationInfo> info = _locationsCacheSystem->GetData(locationId);
    return info && _progressStorageService->ProgressData()->CompletedTutorModules.Contains(
                       info->StartTutorialModuleId);
}

int WizardryLocationSpecialLogic::GetStep(const LocationEventGoalStateViewOrigin& origin) {
    return origin.PlayerPosition.Value();
}

std::string WizardryLocationSpecialLogic::GetRandomUserEventName() {
    // Unlike GetEventName, this does not create the name logic: until something else has, the
    // result is an empty string. It also ignores a saved name and builds the default one each
    // time.
    return _userEventNameLogic ? _userEventNameLogic->GetPregeneratedSchoolName() : std::string();
}

std::optional<std::string> WizardryLocationSpecialLogic::GetEventName() {
    // Despite the field's name this is the saved name where there is one. The call may create the
    // name logic as a side effect.
    return GetSchoolNameWindowArgs().PregeneratedSchoolName;
}

void WizardryLocationSpecialLogic::OpenSchoolNameWindow() {
    // The arguments carry the callback that marks the window as shown, so a request that is still
    // waiting in the queue leaves the flag unset.
    _popupQueue->RequestPopupShow(PopupType::WizardrySchoolNameWindow, GetSchoolNameWindowArgs(),
                                  {}, 1);
}

UserLocationNameWindowArgs WizardryLocationSpecialLogic::GetSchoolNameWindowArgs() {
    // Reached when the name is asked for before any start or load. The economy is then looked up
    // by location type, and may be null, in which case the name logic works with its default
    // limits and an empty prefix.
    if (!_userEventNameLogic) {
        const Shared<LocationInfo> info =
            _locationsCacheSystem->GetData(LocationType::WizardryEvent);
        _locationEconomy = info ? LocationInfoUtil::GetLocationEconomy(*info) : nullptr;
        CreateNameLogic();
    }
    return _userEventNameLogic->GetUserLocationNameWindowArgs();
}

// Made once; the naming constants keep coming from the economy it was made with.
void WizardryLocationSpecialLogic::CreateNameLogic() {
    _userEventNameLogic = Make<UserEventNameLogic>(
        _progressStorageService, _locationEconomy,
        UserEventNameLogic::Keys{.UserEventNameKey = UserWizardrySchoolName,
                                 .PregeneratedNameKey = PregeneratedSchoolNameKey,
                                 .MinLengthKey = MinUserEventNameLengthKey,
                                 .MaxLengthKey = MaxUserEventNameLengthKey});
}

} // namespace Source

/*
 * Answers questions about event locations by handing them to the rules object of the location's
 * type. A caller that has only an id goes through `LogicOf`, which finds the type in
 * `LocationsCacheSystem` and then calls `GetSpecialLogic`. The objects live in `_logics`, one for
 * each type, so later calls reach the same state. Loading and unloading a location attach and
 * detach its rules, while the start and finish of its event are passed on to them.
 */
#include "world/locations/location_special_logic_service.h"

#include "events/locations/location_special_logic.h"
#include "events/model/live_events.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "state/model/save/location_model.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/events/location_events.h"

namespace Source {

void LocationSpecialLogicService::Init() {
    Subscribe<EventLocationLoaded>([this](const auto& e) {
        if (const auto logic = GetSpecialLogic(e.Info->LocationType)) logic->Subscribe(e);
    });
    Subscribe<EventLocationUnloaded>([this](const auto& e) {
        if (const auto logic = LogicOf(e.Id)) logic->Unsubscribe();
    });
    Subscribe<EventLocationEventStarted>([this](const auto& e) {
        if (const auto logic = LogicOf(e.LocationId)) logic->OnLocationStart(e.LocationId);
    });
    Subscribe<EventLocationEventFinished>([this](const auto& e) {
        const auto logic = GetSpecialLogic(e.LocationModel->LocationType);
        if (logic) logic->ProcessFinishLocation();
    });
}

Shared<LocationSpecialLogic> LocationSpecialLogicService::GetSpecialLogic(LocationType type) {
    if (type == LocationType::Regular) return nullptr;
    if (const auto known = _logics.GetOr(type)) return known;
    const Shared<LocationSpecialLogic> logic = LocationSpecialLogic::Create(type);
    // A missing result is not stored, so a type without rules asks `Create` again on the next
    // call.
    if (!logic) return nullptr;
    // Stored before `Init`, so a lookup of the same type during `Init` finds this object instead
    // of making a second one.
    _logics.Add(type, logic);
    logic->Init();
    return logic;
}

void LocationSpecialLogicService::SetSpecialLogic(LocationType type,
                                                  Shared<LocationSpecialLogic> logic) {
    // The new rules must not be null, as they are used at once, and they are initialised before
    // they take the place in the map.
    logic->Init();
    _logics.Set(type, std::move(logic));
}

Shared<LocationSpecialLogic> LocationSpecialLogicService::LogicOf(const std::string& locationId) {
    const Shared<LocationInfo> info = Get::Service<LocationsCacheSystem>()->GetData(locationId);
    return info ? GetSpecialLogic(info->LocationType) : nullptr;
}

bool LocationSpecialLogicService::CheckStartPreCondition(LocationType type) {
    const auto logic = GetSpecialLogic(type);
    return logic && logic->CheckStartPreCondition();
}

float LocationSpecialLogicService::GetProgressValue(LocationType type) {
    const auto logic = GetSpecialLogic(type);
    return logic ? logic->GetProgressValue() : 0;
}

bool LocationSpecialLogicService::IsLocationRewardAvailable(const std::string& locationId) {
    const auto logic = LogicOf(locationId);
    return logic && logic->IsRewardAvailable(locationId);
}

int LocationSpecialLogicService::GetMaxStep(const EventGoalStateViewOrigin& origin) {
    // An event location's event id is also its location id, so it can be looked up directly.
    const auto logic = LogicOf(origin.EventId);
    return logic ? logic->GetMaxStep(origin) : 0;
}

int LocationSpecialLogicService::GetStartStep(const EventGoalStateViewOrigin& origin) {
    const auto logic = LogicOf(origin.EventId);
    return logic ? logic->GetStartStep() : 0;
}

int LocationSpecialLogicService::GetStep(const LocationEventGoalStateViewOrigin& origin) {
    const auto logic = LogicOf(origin.EventId);
    return logic ? logic->GetStep(origin) : 0;
}

} // namespace Source

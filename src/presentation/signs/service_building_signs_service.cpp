/*
 * Keeps the signs over buildings in step with the buildings' state. Listeners on state, staff and
 * work lead to `RefreshEmployeeSigns`; a loaded location or a changed state leads to
 * `RefreshUnconstructedSigns`. Both only decide whether a sign is due, and `ToggleSign` spawns or
 * releases it. `_signs` holds at most one sign for each building and type and is emptied when the
 * location is unloaded. Blockers only hide signs, which are still made and replaced meanwhile.
 */
#include "presentation/signs/service_building_signs_service.h"

#include "core/pools/object_pool_extensions.h"
#include "core/settings/settings_linker.h"
#include "presentation/buildings/building_view.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/signs/building_employee_sign.h"
#include "state/model/balance/location_economy.h"
#include "world/buildings/buildings_system.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

const VisualPrefabs& SignTemplates() { return Get::Settings().Prefabs->Visual; }

bool IsClosedBuilding(const OpenBuildingEconomy& slot) {
    const Shared<Building> building = Get::Service<BuildingsSystem>()->GetBuildingById(slot.Name);
    // A slot whose building does not exist counts as not closed, so it gets no sign and does not
    // hold back the next of its kind.
    return building && !building->IsOpen();
}

// An entry that is there but empty means that the building has no such sign.
Handle<Node> SignAnchorOf(const BuildingView& view, BuildingSignType type) {
    if (view.SignPositions.Contains(type)) return view.SignPositions.At(type);
    // Without an entry of its own the sign takes the default anchor, or else the building's node,
    // so here there is a place in any case.
    const Handle<Node> usual = view.SignPositions.GetOr(BuildingSignType::Default);
    return usual ? usual : &view.GetNode();
}

} // namespace

void ServiceBuildingSignsService::Init() {
    Subscribe(&ServiceBuildingSignsService::OnBuildingAdded);
    Subscribe<EventLocationLoaded>(
        [this](const EventLocationLoaded& e) { RefreshUnconstructedSigns(e.View->BuildingViews); });
    Subscribe<EventLocationUnloaded>(&ServiceBuildingSignsService::OnLocationUnloaded);
}

void ServiceBuildingSignsService::BlockSignsDisplay(const void* blocker) {
    // The pointer serves only as a key. Blocking twice with the same one counts once, and with two
    // blockers the signs stay hidden until both are removed, each by the pointer it came with.
    _displayBlockers.Add(blocker);
    ShowSignsUnlessBlocked();
}

void ServiceBuildingSignsService::UnblockSignsDisplay(const void* blocker) {
    _displayBlockers.Remove(blocker);
    ShowSignsUnlessBlocked();
}

void ServiceBuildingSignsService::OnBuildingAdded(const EventBuildingAdded& e) {
    const Handle<BuildingView> view = e.BuildingView;
    if (!view) return;
    const Shared<BuildingViewOrigin>& origin = e.Building->GetViewOrigin();
    // The view has no origin yet, so the signs read that of the building.
    const auto refresh = [this, view, building = Handle<Building>(e.Building)] {
        RefreshEmployeeSigns(view, *building);
    };
    origin->State.AddListener(view, refresh, true);
    // Buying one building can make another the next of its kind, so this goes over all views and
    // not just the one that changed.
    origin->State.AddListener(
        view, [this] { RefreshUnconstructedSigns(Get::ViewVars().BuildingViews.Values()); }, false);
    // Only a service has staff to listen to. For other buildings `RefreshEmployeeSigns` finds no
    // service and turns both signs off.
    if (const auto service = origin.As<ServiceBuildingViewOrigin>()) {
        service->CurrentEmployees.AddListener(view, refresh, true);
        service->IsWorking.AddListener(view, refresh, true);
    }
}

void ServiceBuildingSignsService::OnLocationUnloaded() {
    // The map is emptied before the signs go back to the pool, so no key is left that leads to a
    // released sign.
    for (const auto& [key, sign] : std::exchange(_signs, {})) ObjectPoolExtensions::Release(sign);
}

void ServiceBuildingSignsService::RefreshEmployeeSigns(const Handle<BuildingView>& view,
                                                       const Building& building) {
    const auto service = building.GetViewOrigin().As<ServiceBuildingViewOrigin>();
    // Also guards the lines below: `service` is null for other kinds of buildings and is read only
    // after `hasSigns`. With no employees the first sign shows, with two who are not working the
    // second, and with two at work neither.
    const bool hasSigns = service && service->State == BuildingState::Open &&
                          service->GetBuildingViewType() != BuildingViewType::Production;
    ToggleSign(SignTemplates().NeedEmployeeSign, view, hasSigns && service->CurrentEmployees == 0,
               BuildingSignType::NeedEmployee);
    ToggleSign(SignTemplates().EmployeesAwaySign, view,
               hasSigns && service->CurrentEmployees > 0 && !service->IsWorking,
               BuildingSignType::EmployeesAway);
}

void ServiceBuildingSignsService::RefreshUnconstructedSigns(
    const List<Handle<BuildingView>>& views) {
    const List<OpenBuildingEconomy>& slots =
        Get::Service<LocationLoadService>()->CurrentLocationEconomy()->OpenBuildingInfo;
    for (const OpenBuildingEconomy& slot : slots) {
        const Handle<BuildingView> view =
            views.FirstOrDefault([&](const Handle<BuildingView>& other) {
                return other && other->BuildingId == slot.Name;
            });
        // The type is read from the origin, which a view may not have yet.
        if (!view || !view->Origin()) continue;
        // The first closed slot with the same economy id, in the order of the list. If the first
        // of three alike is open, only the second gets a sign, and the third has to wait until
        // that one is bought.
        const OpenBuildingEconomy* nextOfKind = slots.Find([&](const OpenBuildingEconomy& other) {
            return other.EconomyId == slot.EconomyId && IsClosedBuilding(other);
        });
        // A closed slot marked as open on start gets its sign whatever its turn. The comparison is
        // by address, which works because `slot` and `nextOfKind` both point into `slots`; a
        // copied slot would not match.
        const bool isOn = IsClosedBuilding(slot) && (slot.IsOpenOnStart || nextOfKind == &slot) &&
                          view->Origin()->GetBuildingViewType() != BuildingViewType::Production;
        ToggleSign(SignTemplates().UnconstructedBuildingSign, view, isOn,
                   BuildingSignType::UnconstructedBuilding);
    }
}

void ServiceBuildingSignsService::ToggleSign(const Handle<Node>& original,
                                             const Handle<BuildingView>& view, bool isOn,
                                             BuildingSignType type) {
    const std::string key = Format("{0}_{1}", view->BuildingId, type);
    // The former sign goes even if the new one is of the same kind, so building and position are
    // set afresh. This is also how the sign of a building just bought disappears.
    if (const Handle<BuildingEmployeeSign> former = _signs.GetOr(key))
        ObjectPoolExtensions::Release(former);
    _signs.Remove(key);
    const Handle<Node> anchor = isOn ? SignAnchorOf(*view, type) : nullptr;
    // A sign that is off and a building without a place for it end alike, with the key already
    // removed.
    if (!anchor) return;

    const auto sign = ObjectPoolExtensions::Spawn(original->GetComponent<BuildingEmployeeSign>(),
                                                  anchor->Position());
    sign->SetBuilding(view);
    // A sign made while the display is blocked starts hidden and appears when the last blocker is
    // removed.
    sign->GetNode().SetActive(_displayBlockers.IsEmpty());
    _signs.Add(key, sign);
}

void ServiceBuildingSignsService::ShowSignsUnlessBlocked() const {
    for (const auto& [key, sign] : _signs) sign->GetNode().SetActive(_displayBlockers.IsEmpty());
}

} // namespace Source

/*
 * Builds the points of each building from the location's records and views, hands them out to
 * characters and keeps the waits of those who got none. TryOccupy makes a single attempt;
 * OccupyWhenReady stores a failed one as a wait under its building. A freed or activated point, a
 * staff change or a resource change leads to RecalculateBuilding, which retries these waits in
 * order. The tables fill as buildings are added and are emptied together when the location
 * unloads.
 */
#include "world/interactables/interactable_objects_system.h"

#include "characters/guests/guest_character_ai.h"
#include "core/scene/coroutine_helper.h"
#include "core/utilities/misc_extensions.h"
#include "presentation/buildings/building_view.h"
#include "presentation/interactables/interactable_object_view.h"
#include "presentation/locations/location_view.h"
#include "state/model/balance/location_economy.h"
#include "state/model/events/resource_events.h"
#include "state/wallet/resource_system.h"
#include "world/buildings/service_building.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {

// One character's wait for a point of a building. The system drops it once it has ended.
class AvailableInteractableObjectSubscription : public IQueueSubscription {
public:
    // `attempt` answers whether the wait is over.
    explicit AvailableInteractableObjectSubscription(std::function<bool()> attempt)
        : _attempt(std::move(attempt)) {}

    // The attempt doubles as the flag: once it is cleared, the wait is over.
    bool IsDisposed() const { return !_attempt; }
    void Dispose() override { _attempt = nullptr; }
    // A successful attempt can free another point, which must not serve the same wait again.
    void Retry() {
        if (IsDisposed() || _isRetrying) return;
        _isRetrying = true;
        // A copy, because the attempt may dispose this very wait, for instance when its callback
        // leaves the line, and that would clear the function while it runs.
        const std::function<bool()> attempt = _attempt;
        // Stays true if the attempt breaks off without an answer, so such a wait is dropped
        // instead of being tried again.
        bool isOver = true;
        Guarded([&] { isOver = attempt(); });
        _isRetrying = false;
        if (isOver) Dispose();
    }

private:
    std::function<bool()> _attempt;
    bool _isRetrying = false;
};

namespace {

using Points = InteractableObjectsSystem::Points;
using OccupyResult = InteractableObjectOccupyResult;

bool IsBusyGuest(const Handle<Object>& source) {
    const auto guest = source.As<GuestCharacterAI>();
    // A source that is not a guest is never busy by this test.
    return guest && (guest->IsLeaving() || guest->State() == GuestCharacterState::Interacting);
}

bool IsWithinOpeningWindow(const ServiceBuilding& service) {
    return service.OpeningWindow().IsInInterval(Get::Service<GameTimeService>()->GameTime());
}

Points ActiveFor(const Points& points, std::optional<InteractableObjectActorType> actorType,
                 std::optional<InteractableObjectActionType> actionType) {
    // Activity is asked anew at each call, so a point that needs a partner drops out while the
    // partner is free. Without an actor type, points for all actors pass.
    return points.Where([&](const Shared<InteractableObject>& point) {
        return point->IsActive() && point->ActionType == actionType &&
               (!actorType || point->Allows(*actorType));
    });
}

Points Unoccupied(const Points& points) {
    return points.Where([](const auto& point) { return !point->IsOccupied(); });
}

// Draws among points, not lines, so a line shared by several points has several chances. None when
// there are no points or the drawn one has no line.
Shared<InteractableObjectQueue> RandomQueueOf(const Points& points) {
    const Shared<InteractableObject> point = MiscExtensions::GetRandom(points);
    return point ? point->Queue : nullptr;
}

// Avoids the previous line where there is a choice. Then keeps to `queue`, or chooses one.
Points ApplyQueueRules(Points candidates, const Shared<InteractableObjectQueue>& prevQueue,
                       Shared<InteractableObjectQueue>& queue) {
    const Points elsewhere =
        candidates.Where([&](const auto& point) { return point->Queue != prevQueue; });
    // With points in lines A and B and A as the previous one, only those of B remain; if all are
    // in A, they are kept. Without a previous line the filter must not apply, or it would drop the
    // points that have no line.
    if (prevQueue && !elsewhere.IsEmpty()) candidates = elsewhere;
    if (queue) return candidates.Where([&](const auto& point) { return point->Queue == queue; });
    // The drawn line goes back to the caller as the place to wait. It does not narrow the
    // candidates, so the point taken may belong to another line.
    queue = RandomQueueOf(candidates);
    return candidates;
}

bool TryChargeOneUse(const ServiceBuilding& service) {
    const ResourceType type = service.ResourceSpendingType();
    const float amount = service.GetOneTimeResourceSpendAmount();
    if (!Get::Service<ResourceSystem>()->TryWasteResource(type, amount)) return false;
    // A free use goes through without an event, as nothing was spent.
    if (amount > 0) {
        ServiceEventBus::Publish(
            EventResourceSpendingProduced{.ResourceType = type, .Amount = amount});
    }
    return true;
}

void PublishOccupation(const Handle<InteractableObject>& point, bool isOccupied) {
    ServiceEventBus::Publish(EventInteractableObjectOccupationChanged{
        .InteractableObject = Pin(&*point), .IsOccupied = isOccupied});
}

} // namespace

void InteractableObjectsSystem::Init() {
    Subscribe(&InteractableObjectsSystem::OnBuildingAdded);
    Subscribe(&InteractableObjectsSystem::OnBuildingClosed);
    Subscribe(&InteractableObjectsSystem::OnBuildingUpgraded);
    // No point changes here, but TryOccupy also depends on the serving capacity, so those refused
    // earlier get another attempt.
    Subscribe<EventBuildingEmployeesChanged>(
        [this](const auto& e) { RecalculateBuilding(e.Building); });
    Subscribe(&InteractableObjectsSystem::OnResourceChanged);
    Subscribe<EventLocationUnloaded>(&InteractableObjectsSystem::OnLocationUnloaded);
}

void InteractableObjectsSystem::OnBuildingAdded(const EventBuildingAdded& e) {
    if (!_locationCached) CacheViews();
    const Views* views = _loadedInteractableViews.Find(e.Id);
    // A building without views in the location gets no points and announces no room capacity.
    if (!views) return;
    const auto economy = Get::Service<LocationLoadService>()->CurrentLocationEconomy();
    for (const Shared<InteractablePlaceEconomy>& place : economy->InteractablePlaces) {
        if (place->OriginBuildingId == e.Id) CreatePoint(e.Building, *place, *views);
    }
    PublishRoomCapacity(e.Building);
}

void InteractableObjectsSystem::CacheViews() {
    const Handle<LocationView> location =
        Get::Service<LocationLoadService>()->CurrentLocationView();
    for (const Handle<InteractableObjectView>& view : location->InteractableObjects) {
        // Views that belong to no building are left out, so no point can be created for them.
        if (!view || !view->OriginBuildingView) continue;
        _loadedInteractableViews.GetOrAdd(view->OriginBuildingView->BuildingId).Add(view);
    }
    _locationCached = true;
}

void InteractableObjectsSystem::CreatePoint(const Shared<Building>& building,
                                            const InteractablePlaceEconomy& place,
                                            const Views& views) {
    const std::string& id = place.Name;
    if (_interactables.Contains(id)) {
        return Log::Error("Duplicate interactable object id: '" + id + "'. Creation skipped.");
    }
    // Looks only among this building's own views; a view with the right id under another building
    // does not count.
    const auto view = views.FirstOrDefault([&](const auto& other) { return other->Id == id; });
    if (!view) {
        return Log::Error(
            Format("No view found for interactable object: id '{0}'. Creation skipped.", id));
    }

    const auto economy = Get::Service<LocationLoadService>()->CurrentLocationEconomy();
    const auto point = Make<InteractableObject>(
        id, *economy->GetInteractableEconomy(id), place.OriginBuildingUpgradeId,
        place.OriginBuildingUpgradeRequiredLevel, view, _interactableObjectQueues);
    // The state is set before anyone listens, so creating a point starts no retries. The view
    // receives its origin last, with the active state already in it.
    if (point->OriginUpgradeId.empty()) {
        point->SetActive(true);
    } else {
        SetInteractableLevel(*point, building->GetUpgradeLevel(point->OriginUpgradeId));
    }
    _interactables.Add(id, point);
    _buildingLookupList.GetOrAdd(building).Add(point);
    ListenTo(*point, building);
    view->SetOrigin(point->ViewOrigin);
}

void InteractableObjectsSystem::ListenTo(InteractableObject& point,
                                         const Handle<Building>& building) {
    point.OnOccupied.Add(this, [](const auto& taken) { PublishOccupation(taken, true); });
    point.OnFreed.Add(this, [this, building](const auto& freed) {
        // Published before the waits are retried. In the other order a waiting character could
        // take the point first, and listeners would hear "occupied" and then "free" for a point
        // that is in use.
        PublishOccupation(freed, false);
        RecalculateBuilding(building);
    });
    point.OnActivated.Add(this, [this, building](const auto& /*point*/, bool isActive) {
        // Switching a point off cannot help anyone who waits, so only activation starts a retry.
        if (isActive) RecalculateBuilding(building);
    });
}

void InteractableObjectsSystem::SetInteractableLevel(InteractableObject& interactable,
                                                     int upgradeLvl) {
    // With a required level of 2, the point is off at level 1 and on from level 2 upwards.
    interactable.SetActive(upgradeLvl >= interactable.RequiredOriginUpgradeLevel);
}

void InteractableObjectsSystem::PublishRoomCapacity(const Shared<Building>& building) const {
    const Points points = GetInteractables(building);
    // A building without points stays silent, while one with points but no active bed announces 0.
    if (points.IsEmpty()) return;
    Publish(EventRoomCapacityChanged{.BuildingId = building->BuildingId(),
                                     .SleepInteractableObjectsCount =
                                         ActiveFor(points, {}, ActionType::Sleep).Count()});
}

void InteractableObjectsSystem::OnBuildingUpgraded(const EventBuildingUpgraded& e) {
    for (const Shared<InteractableObject>& point : GetInteractables(e.Building)) {
        if (point->OriginUpgradeId == e.UpgradeId) SetInteractableLevel(*point, e.Level);
    }
    // Comes after the loop, so the count includes the beds this upgrade has just switched on.
    PublishRoomCapacity(e.Building);
}

void InteractableObjectsSystem::OnBuildingClosed(const EventBuildingClosed& e) {
    for (const Shared<InteractableObject>& point : GetInteractables(e.Building)) {
        point->ForceFree();
        // Closing the line also ends the waits tied to its occupiers. Waits made without a line
        // are not touched here.
        if (point->Queue) point->Queue->CloseQueue();
    }
}

// A frame later, because the change may be the charge for a point that is just being taken.
void InteractableObjectsSystem::OnResourceChanged(const EventResourceChanged& e) {
    if (_buildingLookupList.IsEmpty()) return;
    // The type is copied, as the event need not last until the next frame. The buildings are read
    // only then, so after an unload in between there are none left to go through.
    const auto wakeConsumers = [this, type = e.Type] {
        for (const Shared<Building>& building : _buildingLookupList.Keys()) {
            const auto service = building.As<ServiceBuilding>();
            if (service && service->ResourceSpendingType() == type) RecalculateBuilding(building);
        }
    };
    CoroutineHelper::NextUpdate({this, wakeConsumers});
}

void InteractableObjectsSystem::OnLocationUnloaded() {
    for (const Shared<InteractableObject>& point : _interactables.Values()) {
        // Done while the table still leads to the points: a character may hold one longer than the
        // location lasts, and freeing it must not reach the tables of the next location.
        point->OnOccupied.RemoveAllOf(this);
        point->OnFreed.RemoveAllOf(this);
        point->OnActivated.RemoveAllOf(this);
    }
    _interactables.Clear();
    _buildingLookupList.Clear();
    _subscriptionsOnBuildingRecalculate.Clear();
    _loadedInteractableViews.Clear();
    _interactableObjectQueues.Clear();
    // Makes the next building added read the views of the location loaded by then.
    _locationCached = false;
}

void InteractableObjectsSystem::RecalculateBuilding(const Handle<Building>& building) {
    auto* waits = _subscriptionsOnBuildingRecalculate.Find(building);
    if (!waits) return;
    // Ended waits are swept only here, so a disposed one may stay in the list until the next
    // recalculation.
    waits->RemoveAll([](const auto& wait) { return wait->IsDisposed(); });
    // Runs over a copy, because an attempt can add waits or start a nested recalculation that
    // changes the list. Earlier waits go first: with one point free and two waiting for it, the
    // first takes it and the second stays.
    for (const auto& wait : List(*waits)) wait->Retry();
}

// NotFound covers a closed building, a busy guest, a time outside the opening window or a building
// with no point for this actor. NoAvailableObjects means that such points exist but none can be
// had now, which includes points that are switched off.
OccupyResult InteractableObjectsSystem::TryOccupy(
    const Handle<Object>& source, const Shared<Building>& building, ActorType actorType,
    ActionType actionType, const Selector& selectorFunc, Shared<InteractableObjectQueue> prevQueue,
    Shared<InteractableObject>& occupiedObject, Shared<InteractableObjectQueue>& queue) {
    occupiedObject = nullptr;
    if (!building || !building->IsOpen() || IsBusyGuest(source)) return OccupyResult::NotFound;
    const auto service = building.As<ServiceBuilding>();
    if (service && !IsWithinOpeningWindow(*service)) return OccupyResult::NotFound;
    const Points points = GetInteractables(building);
    if (!points.Any([&](const auto& point) { return point->Allows(actorType); })) {
        return OccupyResult::NotFound;
    }

    const Points candidates = ActiveFor(points, actorType, actionType);
    // Employees and entertainment neither use up serving capacity nor pay.
    const bool isServed =
        service && actorType != ActorType::Employee && actionType != ActionType::Entertainment;
    const int taken = candidates.Count() - Unoccupied(candidates).Count();
    // Capacity limits the points in use at once: with a capacity of 2 and two of four tables
    // taken, a third guest is refused although two tables are free. A line is still chosen, so the
    // guest knows where to wait.
    if (isServed && taken >= service->CurrentServingCapacity()) {
        if (!queue) queue = RandomQueueOf(candidates);
        return OccupyResult::NoAvailableObjects;
    }

    // The rules see taken points too, so a line is chosen even when nothing is free; only then are
    // the taken ones removed.
    const auto point = selectorFunc(Unoccupied(ApplyQueueRules(candidates, prevQueue, queue)));
    if (!point) return OccupyResult::NoAvailableObjects;
    // Charged once a point is certain and before it is taken, so a refused point costs nothing and
    // a failed charge leaves the point free.
    if (isServed && !TryChargeOneUse(*service)) return OccupyResult::NoAvailableResources;
    point->Occupy(source);
    occupiedObject = point;
    return OccupyResult::SuccessfullyOccupied;
}

OccupyResult InteractableObjectsSystem::TryOccupy(
    const Handle<Object>& source, const Shared<Building>& building, ActorType actorType,
    ActionType actionType, bool usingRandomObject, Shared<InteractableObjectQueue> prevQueue,
    Shared<InteractableObject>& occupiedObject, Shared<InteractableObjectQueue>& queue) {
    const Selector select = [usingRandomObject](const Points& free) -> Shared<InteractableObject> {
        if (free.IsEmpty()) return nullptr;
        return usingRandomObject ? MiscExtensions::GetRandom(free) : free.First();
    };
    return TryOccupy(source, building, actorType, actionType, select, std::move(prevQueue),
                     occupiedObject, queue);
}

void InteractableObjectsSystem::OccupyWhenReady(
    const Handle<Object>& source, const Shared<Building>& building, ActorType actorType,
    ActionType actionType, bool usingRandomObject,
    const Action<Shared<InteractableObject>>& callback,
    const Shared<InteractableObjectQueue>& interactableObjectQueue, const Handle<Object>& waiter) {
    // Weak, because the line holds the wait.
    const Handle<InteractableObjectQueue> line = interactableObjectQueue;
    // Everything is captured by value, since the attempt may run long after this call. The
    // building is therefore kept alive by the wait.
    const auto attempt = [=, this] {
        // A character that no longer exists counts as served, which lets the wait end.
        if (!source) return true;
        // Pinned for the length of the attempt. If the line is gone, the attempt goes on without
        // one and may take a point of any line.
        Shared<InteractableObjectQueue> queue = line ? Pin(&*line) : nullptr;
        Shared<InteractableObject> point;
        TryOccupy(source, building, actorType, actionType, usingRandomObject, nullptr, point,
                  queue);
        if (point) callback(point);
        return static_cast<bool>(point);
    };
    // The first attempt runs at once, so the callback can come before this method returns.
    if (attempt()) return;
    const auto wait = Make<AvailableInteractableObjectSubscription>(attempt);
    _subscriptionsOnBuildingRecalculate.GetOrAdd(building).Add(wait);
    // Leaving the line then disposes the wait, so someone turned away is not given a point later.
    // The subscription goes under whoever stands in the line, which need not be the one who takes
    // the point.
    if (line) line->AddSubscriptionFrom(waiter ? waiter : source, wait);
}

int InteractableObjectsSystem::GetActiveCount(ActorType actorType, ActionType actionType,
                                              const Shared<Building>& building) const {
    int count = 0;
    for (const auto& [owner, points] : _buildingLookupList) {
        // Without a given building, the points of all open buildings are added up.
        if (!owner->IsOpen() || (building && owner != building)) continue;
        count += ActiveFor(points, actorType, actionType).Count();
    }
    return count;
}

int InteractableObjectsSystem::GetActiveCount(const Shared<Building>& building,
                                              ActionType actionType) const {
    if (!building || !building->IsOpen()) return 0;
    return ActiveFor(GetInteractables(building), {}, actionType).Count();
}

int InteractableObjectsSystem::GetFreePlacesCount(const Shared<Building>& building,
                                                  std::optional<ActorType> actorType,
                                                  std::optional<ActionType> actionType) const {
    const auto service = building.As<ServiceBuilding>();
    // A service that is not working offers no places; the condition does not apply to other
    // buildings.
    if (service && !service->IsWorking()) return 0;
    return Unoccupied(ActiveFor(GetInteractables(building), actorType, actionType)).Count();
}

// Counts taken points as well as free ones, and does not ask whether the building is open.
int InteractableObjectsSystem::GetTotalPlacesCount(const Shared<Building>& building,
                                                   ActorType actorType,
                                                   ActionType actionType) const {
    return ActiveFor(GetInteractables(building), actorType, actionType).Count();
}

Shared<InteractableObject> InteractableObjectsSystem::GetById(const std::string& id) const {
    return _interactables.GetOr(id);
}

Points InteractableObjectsSystem::GetInteractables(const Shared<Building>& building) const {
    // An unknown building gives an empty list.
    return _buildingLookupList.GetOr(building);
}

Points InteractableObjectsSystem::GetInteractablesForService(const std::string& economyId) const {
    for (const auto& [building, points] : _buildingLookupList) {
        const bool isOpenService = building.As<ServiceBuilding>() && building->IsOpen();
        // The first open service with this id answers alone; the points of others that share it
        // are not added.
        if (isOpenService && building->EconomyId() == economyId) return points;
    }
    return {};
}

Shared<InteractableObjectQueue> InteractableObjectsSystem::GetParkingGateQueue() const {
    for (const auto& [id, point] : _interactables) {
        // The first gate decides, so the result is also none when that gate has no line.
        if (point->ActionType == ActionType::ParkingGate) return point->Queue;
    }
    return nullptr;
}

} // namespace Source

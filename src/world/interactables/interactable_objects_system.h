// Creates the interaction points of the loaded location's buildings, keeps them active by upgrade
// level, and hands free ones to the characters and vehicles that ask.
#pragma once

#include "core/services/service.h"
#include "world/interactables/interactable_object.h"

namespace Source {

class AvailableInteractableObjectSubscription;
class Building;
struct EventBuildingAdded;
struct EventBuildingClosed;
struct EventBuildingUpgraded;
struct EventResourceChanged;
struct InteractablePlaceEconomy;

class InteractableObjectsSystem : public Service {
public:
    using Points = List<Shared<InteractableObject>>;
    // Picks one of the free candidates, or none.
    using Selector = std::function<Shared<InteractableObject>(const Points&)>;
    using ActorType = InteractableObjectActorType;
    using ActionType = InteractableObjectActionType;

    void Init() override;

    // `prevQueue` is the line in which the character last stood, which is avoided. `queue` comes
    // in as the line to which the character is bound, or none, and goes out as the line to join.
    InteractableObjectOccupyResult TryOccupy(const Handle<Object>& source,
                                             const Shared<Building>& building, ActorType actorType,
                                             ActionType actionType, const Selector& selectorFunc,
                                             Shared<InteractableObjectQueue> prevQueue,
                                             Shared<InteractableObject>& occupiedObject,
                                             Shared<InteractableObjectQueue>& queue);
    // Takes a random free point, or else the first.
    InteractableObjectOccupyResult TryOccupy(const Handle<Object>& source,
                                             const Shared<Building>& building, ActorType actorType,
                                             ActionType actionType, bool usingRandomObject,
                                             Shared<InteractableObjectQueue> prevQueue,
                                             Shared<InteractableObject>& occupiedObject,
                                             Shared<InteractableObjectQueue>& queue);
    // Tries now and whenever a point may have come free, until the one who stands in the line
    // leaves it. That is `source`, unless `waiter` stands there on its behalf.
    void OccupyWhenReady(const Handle<Object>& source, const Shared<Building>& building,
                         ActorType actorType, ActionType actionType, bool usingRandomObject,
                         const Action<Shared<InteractableObject>>& callback,
                         const Shared<InteractableObjectQueue>& interactableObjectQueue,
                         const Handle<Object>& waiter = nullptr);

    // Over every open building, or over the given one.
    int GetActiveCount(ActorType actorType, ActionType actionType,
                       const Shared<Building>& building = nullptr) const;
    int GetActiveCount(const Shared<Building>& building, ActionType actionType) const;
    // 0 without an action type, and for a service building that is not working.
    int GetFreePlacesCount(const Shared<Building>& building, std::optional<ActorType> actorType,
                           std::optional<ActionType> actionType) const;
    int GetTotalPlacesCount(const Shared<Building>& building, ActorType actorType,
                            ActionType actionType) const;

    Shared<InteractableObject> GetById(const std::string& id) const;
    // In the order of creation; empty for a building without points.
    Points GetInteractables(const Shared<Building>& building) const;
    // Of the first open service building of that record.
    Points GetInteractablesForService(const std::string& economyId) const;
    Shared<InteractableObjectQueue> GetParkingGateQueue() const;

    static void SetInteractableLevel(InteractableObject& interactable, int upgradeLvl);

private:
    friend class AvailableInteractableObjectSubscription;
    using Views = List<Handle<InteractableObjectView>>;

    void OnBuildingAdded(const EventBuildingAdded& e);
    void OnBuildingUpgraded(const EventBuildingUpgraded& e);
    void OnBuildingClosed(const EventBuildingClosed& e);
    void OnResourceChanged(const EventResourceChanged& e);
    void OnLocationUnloaded();
    void CacheViews();
    void CreatePoint(const Shared<Building>& building, const InteractablePlaceEconomy& place,
                     const Views& views);
    void ListenTo(InteractableObject& point, const Handle<Building>& building);
    void PublishRoomCapacity(const Shared<Building>& building) const;
    void RecalculateBuilding(const Handle<Building>& building);

    Map<std::string, Shared<InteractableObject>> _interactables;
    Map<Shared<Building>, Points> _buildingLookupList;
    Map<Handle<Building>, List<Shared<AvailableInteractableObjectSubscription>>>
        _subscriptionsOnBuildingRecalculate;
    // By building id.
    Map<std::string, Views> _loadedInteractableViews;
    bool _locationCached = false;
    InteractableObject::QueueTable _interactableObjectQueues;
};

} // namespace Source

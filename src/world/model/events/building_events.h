// Facts and requests about buildings, rooms and interaction points.
#pragma once

#include "core/events/event_base.h"
#include "world/model/building_types.h"

namespace Source {

// Declarations are enough, because the events only point to these classes. Code that reaches
// through the pointers must include the class's own header.
class Building;
class BuildingView;
class InteractableObject;
class RoomBuilding;
class ServiceBuilding;

struct EventBuildingAdded : EventBase {
    // RoomBuildingsSystem keeps rooms under this id, and FreeRoom finds them by it.
    std::string Id;
    // The member has the same name as its class, so the type must be written with its namespace.
    Shared<Source::Building> Building;
    Handle<Source::BuildingView> BuildingView;
};

struct EventBuildingPurchased : EventBase {
    std::string BuildingId;
    std::string EconomyId;
};

struct EventBuildingStateChanged : EventBase {
    std::string BuildingId;
    // The braces give an unset state the enumeration's zero value instead of an undefined one.
    BuildingState State{};
};

struct EventBuildingUpgraded : EventBase {
    std::string LocationId;
    Shared<Source::Building> Building;
    std::string BuildingId;
    std::string BuildingEconomyId;
    std::string UpgradeId;
    int Level = 0;
    bool IsPermanent = false;
};

// A service building has left its working hours.
struct EventBuildingClosed : EventBase {
    Shared<Source::Building> Building;
};

struct EventBuildingsActivityUpdate : EventBase {
    TimeSpan GameTime;
};

struct EventBuildingEmployeesChanged : EventBase {
    Shared<ServiceBuilding> Building;
    int CurrentEmployeesCount = 0;
};

struct EventRoomCapacityChanged : EventBase {
    std::string BuildingId;
    int SleepInteractableObjectsCount = 0;
};

// RoomBuildingsSystem sends this once when a room is added and again whenever the room signals its
// dirty state, so the first one may report a room that is clean.
struct EventRoomDirtyStateChanged : EventBase {
    // The publisher names the fields in this order, and C++ rejects such an initializer if the
    // order here changes.
    Shared<RoomBuilding> Room;
    bool IsDirty = false;
};

struct EventRoomOccupationChanged : EventBase {
    std::string BuildingId;
    // The room's count after the change, not the difference.
    int GuestsCount = 0;
};

struct EventInteractableObjectOccupationChanged : EventBase {
    Shared<Source::InteractableObject> InteractableObject;
    bool IsOccupied = false;
};

struct EventRequestPurchaseBuilding : EventBase {
    std::string EconomyId;
};

// The player's wish; the callback runs when the upgrade goes ahead.
struct EventRequestTryingBuildingUpgrade : EventBase {
    std::string BuildingId;
    std::string UpgradeId;
    Action<> ConfirmCallback;
};

// The order to upgrade, after the checks have passed.
struct EventRequestBuildingUpgrade : EventBase {
    std::string BuildingId;
    std::string UpgradeId;
};

struct EventActivateBuildingUpgradePanel : EventBase {
    std::string UpgradeId;
};

struct EventRequestHireEmployee : EventBase {
    std::string BuildingId;
};

struct EventRequestEmployeeFire : EventBase {
    std::string BuildingId;
};

} // namespace Source

/*
 * Keeps the rooms of the loaded location by building id and gives them out to guests. Rooms enter
 * the lookup as buildings are added and leave it together when the location unloads. TryOccupyRoom
 * takes a random free room and FreeRoom returns it, and both then publish the room's guest count.
 * Each room's dirty signal is turned into an event for other systems.
 */
#include "world/rooms/room_buildings_system.h"

#include "core/utilities/misc_extensions.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {

void RoomBuildingsSystem::Init() {
    Subscribe(&RoomBuildingsSystem::OnBuildingAdded);
    Subscribe<EventLocationUnloaded>([this] { _roomBuildingsLookup.Clear(); });
    Subscribe<EventLocationLoaded>([](const EventLocationLoaded& e) {
        Get::ViewVars().InverseSwitchBuilding = e.Info->InverseSwitchBuilding;
    });
}

void RoomBuildingsSystem::OnBuildingAdded(const EventBuildingAdded& e) {
    const auto room = e.Building.As<RoomBuilding>();
    // Buildings of other kinds end here.
    if (!room) return;
    _roomBuildingsLookup.Set(e.Id, room);
    // Holds a plain pointer, because a Shared one stored in the room's own signal would keep the
    // room alive. Pin turns it back into a Shared for the event.
    const auto announce = [room = room.Get()](bool isDirty) {
        Publish(EventRoomDirtyStateChanged{.Room = Pin(room), .IsDirty = isDirty});
    };
    // Sent before any change, so listeners also learn the state of a room that stays as it is.
    announce(room->IsDirty());
    room->OnDirtyState.Add(room, announce);
}

void RoomBuildingsSystem::ForeachBuilding(
    const std::function<void(const std::string&, const Shared<RoomBuilding>&)>& action) const {
    if (!action) return;
    for (const Shared<RoomBuilding>& room : Rooms()) action(room->BuildingId(), room);
}

int RoomBuildingsSystem::GetRoomsCount(const Condition& selectorFunc) const {
    // Counts closed and occupied rooms too, and an empty selector counts them all.
    return Rooms().CountIf([&](const auto& room) { return !selectorFunc || selectorFunc(*room); });
}

int RoomBuildingsSystem::GetTotalCapacity(const Condition& condition) const {
    // Counts open rooms, not places in them, and includes occupied ones. With 10 rooms, 6 open and
    // 4 of those occupied, this gives 6, while GetRoomsByCondition lists 2.
    return GetRoomsCount(
        [&](const RoomBuilding& room) { return room.IsOpen() && (!condition || condition(room)); });
}

List<Shared<RoomBuilding>>
RoomBuildingsSystem::GetRoomsByCondition(const Condition& condition) const {
    return Rooms().Where([&](const Shared<RoomBuilding>& room) {
        // The caller's condition comes last, so it sees only rooms that are open and free.
        return room->IsOpen() && !room->IsOccupied() && (!condition || condition(*room));
    });
}

Shared<RoomBuilding> RoomBuildingsSystem::GetRoomByCondition(const Condition& condition) const {
    return MiscExtensions::GetRandom(GetRoomsByCondition(condition));
}

bool RoomBuildingsSystem::TryOccupyRoom(const Condition& condition, int guestCount,
                                        Shared<RoomBuilding>& room) {
    // Overwrites the caller's `room` even on failure, when it is left empty.
    room = GetRoomByCondition(condition);
    if (!room) return false;
    // Must come before publishing, since the event reads the guest count from the room.
    room->SetOccupied(guestCount);
    PublishOccupation(*room);
    return true;
}

void RoomBuildingsSystem::FreeRoom(const std::string& id) {
    const Shared<RoomBuilding> room = _roomBuildingsLookup.GetOr(id);
    // An unknown id changes nothing and publishes nothing.
    if (!room) return;
    room->FreeRoom();
    PublishOccupation(*room);
}

void RoomBuildingsSystem::PublishOccupation(const RoomBuilding& room) {
    Publish(EventRoomOccupationChanged{.BuildingId = room.BuildingId(),
                                       .GuestsCount = room.GuestsCount()});
}

} // namespace Source

/*
 * Adds each room building to two running totals when it appears, and then applies only the
 * differences that its events report. The totals are not recounted from the buildings, so a change
 * counted twice or missed would stay in them until the location unloads and both go back to 0.
 */
#include "presentation/status/room_buildings_occupancy_view_service.h"

#include "presentation/model/view_common_vars.h"
#include "world/buildings/room_building.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

void AddCapacity(int change) {
    Get::ViewVars().RoomsTotalCapacity.SetValue(Get::ViewVars().RoomsTotalCapacity + change);
}

void AddOccupancy(int change) {
    Get::ViewVars().RoomsTotalOccupancy.SetValue(Get::ViewVars().RoomsTotalOccupancy + change);
}

} // namespace

void RoomBuildingsOccupancyViewService::Init() {
    Subscribe(&RoomBuildingsOccupancyViewService::OnBuildingAdded);
    Subscribe<EventLocationUnloaded>([] {
        Get::ViewVars().RoomsTotalCapacity.SetValue(0);
        Get::ViewVars().RoomsTotalOccupancy.SetValue(0);
    });
}

void RoomBuildingsOccupancyViewService::OnBuildingAdded(const EventBuildingAdded& e) {
    const Handle<RoomBuilding> room = e.Building.As<RoomBuilding>();
    if (!room) return;
    // Places count at first only if the room is open, while its guests are added either way.
    if (room->IsOpen()) AddCapacity(room->Capacity());
    AddOccupancy(room->Occupancy());

    room->OnState.Add(
        room, [room] { AddCapacity(room->IsOpen() ? room->Capacity() : -room->Capacity()); });
    // Going from 3 guests to 5 adds 2, and from 5 to 3 takes 2 away.
    room->OnOccupationChanged.Add([](int before, int now) { AddOccupancy(now - before); });
    room->OnCapacityChanged.Add([](int before, int now) { AddCapacity(now - before); });
}

} // namespace Source

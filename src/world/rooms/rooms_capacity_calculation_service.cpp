/*
 * Keeps counts of rooms and settled guests and passes the number of free rooms to the views. One
 * handler serves four events and recomputes everything, so it does not matter which of them came
 * or how often.
 */
#include "world/rooms/rooms_capacity_calculation_service.h"

#include "characters/guests/guest_characters_system.h"
#include "presentation/model/view_common_vars.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"
#include "world/rooms/room_buildings_system.h"

namespace Source {

void RoomsCapacityCalculationService::Init() {
    constexpr auto recalculate = &RoomsCapacityCalculationService::Recalculate;
    Subscribe<EventLocationLoaded>(recalculate);
    Subscribe<EventRoomOccupationChanged>(recalculate);
    Subscribe<EventRoomDirtyStateChanged>(recalculate);
    Subscribe<EventBuildingPurchased>(recalculate);
}

void RoomsCapacityCalculationService::Recalculate() {
    const auto rooms = Get::Service<RoomBuildingsSystem>();
    const auto isClean = [](const RoomBuilding& room) { return !room.IsDirty(); };
    _settledGuestsCount = Get::Service<GuestCharactersSystem>()->GetSettledGuestsCount();
    _roomsTotalCapacity = rooms->GetTotalCapacity(isClean);
    // GetRoomsByCondition itself asks for open and unoccupied: of 5 open rooms with 1 dirty and 2
    // of the clean ones occupied, the total is 4 and 2 are free.
    _freeRoomsCount = rooms->GetRoomsByCondition(isClean).Count();
    Guarded([&] { Get::ViewVars().FreeLivingPlaces.SetValue(_freeRoomsCount); });
}

} // namespace Source

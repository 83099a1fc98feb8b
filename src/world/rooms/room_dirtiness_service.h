// Makes the occupied rooms dirty once a game day, cleans rooms, and counts the dirty ones.
#pragma once

#include "core/services/service.h"

namespace Source {

class RoomBuilding;
class RoomBuildingsSystem;

class RoomDirtinessService : public Service {
public:
    void Init() override;

    int DirtyRoomsCount() const { return _dirtyRoomsCount; }
    // With a sparkle over the room.
    void CleanRoom(const Shared<RoomBuilding>& room);
    void CleanAllRooms();
    void DirtOccupiedRooms();

private:
    void OnGameTimeHour(TimeSpan gameTime);
    void CountDirtyRooms();

    Handle<RoomBuildingsSystem> _rooms;
    int _dirtyRoomsCount = 0;
};

} // namespace Source

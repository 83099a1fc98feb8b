// Lists the rooms of the loaded location, gives a free one to an arriving party and frees it again.
#pragma once

#include "core/services/service.h"
#include "world/buildings/room_building.h"

namespace Source {

struct EventBuildingAdded;

class RoomBuildingsSystem : public Service {
public:
    // An empty condition holds for every room.
    using Condition = std::function<bool(const RoomBuilding&)>;

    void Init() override;

    // In the order of addition.
    List<Shared<RoomBuilding>> Rooms() const { return _roomBuildingsLookup.Values(); }
    void ForeachBuilding(
        const std::function<void(const std::string&, const Shared<RoomBuilding>&)>& action) const;
    int GetRoomsCount(const Condition& selectorFunc = {}) const;
    // The number of open rooms, whatever their beds.
    int GetTotalCapacity(const Condition& condition = {}) const;

    // Open and unoccupied rooms only; the single one is picked at random.
    List<Shared<RoomBuilding>> GetRoomsByCondition(const Condition& condition) const;
    Shared<RoomBuilding> GetRoomByCondition(const Condition& condition) const;

    bool TryOccupyRoom(const Condition& condition, int guestCount, Shared<RoomBuilding>& room);
    void FreeRoom(const std::string& id);

private:
    void OnBuildingAdded(const EventBuildingAdded& e);
    static void PublishOccupation(const RoomBuilding& room);

    Map<std::string, Shared<RoomBuilding>> _roomBuildingsLookup;
};

} // namespace Source

// Counts the usable rooms, the free ones and the guests who have one.
#pragma once

#include "core/services/service.h"

namespace Source {

class RoomsCapacityCalculationService : public Service {
public:
    void Init() override;
    void Recalculate();

    // Open and clean rooms, whatever their beds.
    int RoomsTotalCapacity() const { return _roomsTotalCapacity; }
    int SettledGuestsCount() const { return _settledGuestsCount; }
    int RoomsFreePlaces() const { return _roomsTotalCapacity - _settledGuestsCount; }
    int FreeRoomsCount() const { return _freeRoomsCount; }

private:
    int _roomsTotalCapacity = 0;
    int _settledGuestsCount = 0;
    int _freeRoomsCount = 0;
};

} // namespace Source

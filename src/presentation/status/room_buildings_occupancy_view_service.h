// Keeps the totals of sleeping places and of guests in them, over the loaded location's rooms.
#pragma once

#include "core/services/service.h"

namespace Source {

struct EventBuildingAdded;

class RoomBuildingsOccupancyViewService : public Service {
public:
    void Init() override;

private:
    void OnBuildingAdded(const EventBuildingAdded& e);
};

} // namespace Source

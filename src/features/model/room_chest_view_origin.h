// The chest that a bought room offers for a while: what its view over the building and its window
// show.
#pragma once

#include "presentation/model/view_origin.h"

namespace Source {

struct RoomChestEconomy;

class RoomChestViewOrigin : public ViewOrigin {
public:
    // Also the chest's id.
    std::string BuildingId;
    EventVariable<float> TimeLeft;
    Shared<RoomChestEconomy> ChestEconomy;
};

} // namespace Source

#pragma once

#include "core/prelude.h"
#include "world/model/building_types.h"

namespace Source {

struct ServiceTypeResignInfo {
    int ResignedCount = 0;
};

// The staff who left while the player was away. Only services that lost someone have an entry.
using ResignLookup = Map<BuildingServiceType, ServiceTypeResignInfo>;

} // namespace Source

/*
 * Loads the list of location settings in `Init`, which must run before any lookup, and searches it
 * from the front, so the earliest entry wins when several share a type.
 */
#include "world/locations/locations_cache_system.h"

#include "engine/assets/asset_library.h"

namespace Source {

void LocationsCacheSystem::Init() {
    _locations = Resources().Load<GlobalLocationData>("Locations/GlobalLocationData")->Locations;
}

Shared<LocationInfo> LocationsCacheSystem::GetData(const std::string& locationId) const {
    return _locations.FirstOrDefault([&](const auto& info) { return info->Id == locationId; });
}

Shared<LocationInfo> LocationsCacheSystem::GetData(LocationType type) const {
    return _locations.FirstOrDefault([&](const auto& info) { return info->LocationType == type; });
}

} // namespace Source

// The settings of every location, in design order.
#pragma once

#include "core/services/service.h"
#include "presentation/model/location_info.h"

namespace Source {

class LocationsCacheSystem : public Service {
public:
    void Init() override;

    const List<Shared<LocationInfo>>& CachedLocations() const { return _locations; }
    // The first match, or none.
    Shared<LocationInfo> GetData(const std::string& locationId) const;
    Shared<LocationInfo> GetData(LocationType type) const;

private:
    List<Shared<LocationInfo>> _locations;
};

} // namespace Source

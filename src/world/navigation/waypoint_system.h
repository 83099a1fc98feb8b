// Answers path requests for the loaded location.
#pragma once

#include "core/services/service.h"
#include "world/navigation/path_finder.h"

namespace Source {

struct EventLocationLoaded;

class WaypointSystem : public Service {
public:
    void Init() override;

    // Over the pets' graph for `Pets`, and over the main graph for any other type.
    WaypointPath GetPath(Vec3 fromPos, Vec3 targetPos, MapWaypointType type) const;

private:
    void OnLocationLoaded(const EventLocationLoaded& e);

    std::optional<PathFinder> _pathFinder;
};

} // namespace Source

// Lists the waypoints of a location: the pets' graph, and everyone else's.
#pragma once

#include "core/scene/caching_object.h"
#include "world/navigation/map_waypoint.h"

namespace Source {

class WaypointsContainer : public Component, public ICachingObject {
public:
    void Describe(Fields& fields) override;
    void CacheFromEditor() override { CacheWaypoints(); }
    // Collects and validates the active waypoints of the whole location.
    void CacheWaypoints();

    // Of equally close ones the first; none when no waypoint passes `check`, which may be empty.
    Handle<MapWaypoint>
    FindClosestWaypoint(Vec3 target, const std::function<bool(const Handle<MapWaypoint>&)>& check,
                        MapWaypointType type) const;

    List<Handle<MapWaypoint>> Waypoints;
    List<Handle<MapWaypoint>> PetsWaypoints;

private:
    void ReportDuplicate(const Handle<MapWaypoint>& waypoint) const;
};

} // namespace Source

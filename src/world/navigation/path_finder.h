// Searches a location's waypoint graph. The search is an A* that never reopens a node, so the way
// it finds is short but not always the shortest.
#pragma once

#include "world/model/map_waypoint_type.h"

namespace Source {

class MapWaypoint;
class WaypointsContainer;

// From the end back to the start; empty when there is no way.
using WaypointPath = List<Handle<MapWaypoint>>;

class PathFinder {
public:
    explicit PathFinder(Handle<WaypointsContainer> container);

    // Between the nodes closest to the two positions. When the end cannot be reached, the next
    // closest node stands in for it.
    WaypointPath GetPath(Vec3 curPos, Vec3 targetPos, MapWaypointType type) const;
    static WaypointPath GetPathInternal(const Handle<MapWaypoint>& currentNode,
                                        const Handle<MapWaypoint>& endNode);

private:
    Handle<WaypointsContainer> _waypointsContainer;
};

} // namespace Source

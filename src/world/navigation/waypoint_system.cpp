/*
 * Passes path requests to a finder built for the location that was loaded last. Init must run
 * first, since the finder is created only in answer to the load event. A request that comes before
 * the first load is logged with both positions and gets an empty path.
 */
#include "world/navigation/waypoint_system.h"

#include "presentation/locations/location_view.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

std::string PositionText(Vec3 position) {
    const auto text = [](float value) { return ToFixed(static_cast<double>(value), 2); };
    return Format("({0}, {1}, {2})", text(position.x), text(position.y), text(position.z));
}

} // namespace

void WaypointSystem::Init() { Subscribe(&WaypointSystem::OnLocationLoaded); }

void WaypointSystem::OnLocationLoaded(const EventLocationLoaded& e) {
    // Replaces the finder of the previous location, which searched another container.
    _pathFinder.emplace(e.View->WaypointsContainer);
}

WaypointPath WaypointSystem::GetPath(Vec3 fromPos, Vec3 targetPos, MapWaypointType type) const {
    if (_pathFinder) return _pathFinder->GetPath(fromPos, targetPos, type);
    Log::Error(Format("No pathfinder in WaypointSystem. Unhandled GetPath call. From {0} to {1}",
                      PositionText(fromPos), PositionText(targetPos)));
    return {};
}

} // namespace Source

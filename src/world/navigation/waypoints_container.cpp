/*
 * Gathers a location's waypoints into two lists and finds the closest one to a position.
 * CacheWaypoints fills the lists and repairs the links, and FindClosestWaypoint relies on the
 * result. The lists are not refreshed on their own, so a change to the waypoints calls for another
 * caching run.
 */
#include "world/navigation/waypoints_container.h"

namespace Source {

namespace {

constexpr float DuplicateDistance = 0.05f;

// A loaded template is dormant, so activity is read node by node.
void CollectActiveWaypoints(const Node& node, List<Handle<MapWaypoint>>& found) {
    found.AddRange(node.GetComponents<MapWaypoint>());
    for (const Handle<Node>& child : node.Children()) {
        // An inactive child hides everything below it, even nodes that are active themselves.
        if (child->IsActiveSelf()) CollectActiveWaypoints(*child, found);
    }
}

} // namespace

void WaypointsContainer::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Waypoints, PetsWaypoints);
}

void WaypointsContainer::CacheWaypoints() {
    // Climbs to the topmost node, so the result does not depend on where this component sits in
    // the tree.
    const Node* root = &GetNode();
    while (root->ParentOrNull()) root = root->ParentOrNull();
    List<Handle<MapWaypoint>> found;
    CollectActiveWaypoints(*root, found);

    // Without clearing, a second run would list each waypoint twice.
    Waypoints.Clear();
    PetsWaypoints.Clear();
    for (const Handle<MapWaypoint>& waypoint : found) {
        (waypoint->WaypointType == MapWaypointType::Pets ? PetsWaypoints : Waypoints).Add(waypoint);
        waypoint->Validate();
        // Runs while the lists are still filling, so a close pair in Waypoints is reported when
        // its second member arrives, and not twice.
        ReportDuplicate(waypoint);
    }
}

void WaypointsContainer::ReportDuplicate(const Handle<MapWaypoint>& waypoint) const {
    const Vec3 position = waypoint->Position();
    const int twin = Waypoints.FindIndex([&](const Handle<MapWaypoint>& other) {
        // Two waypoints 0.04 apart count as duplicates, and two that are 0.06 apart do not.
        return other != waypoint && Distance(other->Position(), position) < DuplicateDistance;
    });
    if (twin < 0) return;
    Log::Error(Format("Waypoint duplicate: ind {0}, ind {1}", Waypoints.IndexOf(waypoint), twin));
}

Handle<MapWaypoint> WaypointsContainer::FindClosestWaypoint(
    Vec3 target, const std::function<bool(const Handle<MapWaypoint>&)>& check,
    MapWaypointType type) const {
    Handle<MapWaypoint> closest;
    float shortest = 0;
    for (const auto& waypoint : type == MapWaypointType::Pets ? PetsWaypoints : Waypoints) {
        if (!waypoint) {
            Log::Error("Null waypoint. Waypoints container recache needed.");
            // A missing waypoint is skipped, so one stale entry does not stop the search.
            continue;
        }
        if (check && !check(waypoint)) continue;
        const float distance = Distance(waypoint->Position(), target);
        // The first candidate passes whatever its distance, as `shortest` is not meaningful yet.
        // Later ones must be strictly closer, which leaves ties to the earlier one.
        if (closest && distance >= shortest) continue;
        closest = waypoint;
        shortest = distance;
    }
    return closest;
}

} // namespace Source

/*
 * Finds a way through the waypoint graph between two positions. GetPath snaps both positions to
 * nodes and calls GetPathInternal, which expands the node with the lowest estimate until it meets
 * the end. If that fails, GetPath sets this end aside and tries the next closest one.
 */
#include "world/navigation/path_finder.h"

#include "world/navigation/waypoints_container.h"

#include <map>

namespace Source {

namespace {

constexpr int MaxEndSubstitutions = 100;
// Keeps equal estimates apart, in the order in which they came.
constexpr float TieStep = 0.01f;

struct Discovery {
    Handle<MapWaypoint> Previous;
    float CostSoFar = 0;
};

using Discoveries = Map<Handle<MapWaypoint>, Discovery>;

WaypointPath TraceBack(const Discoveries& discovered, Handle<MapWaypoint> node) {
    WaypointPath path;
    // The start was recorded with an empty Previous, which ends the loop after the start itself is
    // added.
    for (; node; node = discovered.At(node).Previous) path.Add(node);
    return path;
}

} // namespace

PathFinder::PathFinder(Handle<WaypointsContainer> container)
    : _waypointsContainer(std::move(container)) {}

WaypointPath PathFinder::GetPath(Vec3 curPos, Vec3 targetPos, MapWaypointType type) const {
    if (!_waypointsContainer) return {};
    const Handle<MapWaypoint> start = _waypointsContainer->FindClosestWaypoint(curPos, {}, type);
    if (!start) return {};

    Set<Handle<MapWaypoint>> unreachable;
    const auto isUntried = [&](const auto& node) { return !unreachable.Contains(node); };
    // The test lets a count of 100 through, so up to 101 ends are tried before giving up.
    while (unreachable.Count() <= MaxEndSubstitutions) {
        // An end is found each time: the start is in the same list and gives a path of one node,
        // so the search succeeds before the candidates run out.
        const auto end = _waypointsContainer->FindClosestWaypoint(targetPos, isUntried, type);
        if (WaypointPath path = GetPathInternal(start, end); !path.IsEmpty()) return path;
        unreachable.Add(end);
    }
    return {};
}

WaypointPath PathFinder::GetPathInternal(const Handle<MapWaypoint>& currentNode,
                                         const Handle<MapWaypoint>& endNode) {
    const Vec3 goal = endNode->Position();
    Discoveries discovered{{currentNode, {}}};
    // Ordered by estimated total length, so the first entry is the next to expand. The start's key
    // does not matter, since it is alone.
    std::map<float, Handle<MapWaypoint>> open{{0.0f, currentNode}};
    while (!open.empty()) {
        const Handle<MapWaypoint> node = open.extract(open.begin()).mapped();
        if (node == endNode) return TraceBack(discovered, node);

        const float costSoFar = discovered.At(node).CostSoFar;
        for (const Handle<MapWaypoint>& neighbor : node->Neighbors) {
            // The first way found to a node is kept, even if a shorter one turns up later.
            if (!neighbor || discovered.Contains(neighbor)) continue;
            const float cost = costSoFar + Distance(node->Position(), neighbor->Position());
            discovered.Add(neighbor, {node, cost});
            // With 10 walked so far, a link of 5 and 20 left in a straight line, the key is 35. If
            // 35 is taken, the node goes in at 35.01, because a map would otherwise drop it.
            float key = cost + Distance(neighbor->Position(), goal);
            while (!open.try_emplace(key, neighbor).second) key += TieStep;
        }
    }
    return {};
}

} // namespace Source

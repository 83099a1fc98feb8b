/*
 * Maintains the links between waypoints. Validate makes them two-way, and OnEnable cuts one
 * direction where the node carries a parameter for it. Running Validate afterwards on the node at
 * the other end would restore the cut link.
 */
#include "world/navigation/map_waypoint.h"

namespace Source {

void MapWaypoint::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, WaypointType, Neighbors, Params);
}

void MapWaypoint::OnLoaded() { Params = GetNode().GetComponents<MapWaypointParam>(); }

void MapWaypoint::Validate() {
    Set<Handle<MapWaypoint>> distinct;
    for (const Handle<MapWaypoint>& neighbor : Neighbors) {
        if (neighbor) distinct.Add(neighbor);
    }
    // Empty handles and repeats are gone by now: a list of A, none, A, B keeps A and B.
    Neighbors = distinct.Items();
    for (const Handle<MapWaypoint>& neighbor : distinct) {
        if (!neighbor->Neighbors.Contains(this)) neighbor->Neighbors.Add(this);
    }
}

void MapWaypoint::OnEnable() {
    if (const auto oneWay = GetParam<MapWaypointParam_RemoveConnection>()) {
        oneWay->TryRemoveConnection(*this);
    }
}

void MapWaypointParam_RemoveConnection::Describe(Fields& fields) {
    fields("ConnectionToRemove", ConnectionToRemove);
}

bool MapWaypointParam_RemoveConnection::TryRemoveConnection(MapWaypoint& target) const {
    // Only the target's own list changes, so the link that leads back to the target stays.
    return ConnectionToRemove && target.Neighbors.Remove(ConnectionToRemove);
}

void MapWaypointParam_CarriedPropAngle::Describe(Fields& fields) { fields("Angles", Angles); }

} // namespace Source

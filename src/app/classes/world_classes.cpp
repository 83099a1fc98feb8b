/*
 * Adds the building economies and the types of the waypoint map to the ClassTable that the caller
 * passes by reference, one call per type in alphabetical order.
 */
#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "world/model/building_economy.h"
#include "world/navigation/map_waypoint.h"
#include "world/navigation/waypoints_container.h"

namespace Source {

void RegisterWorldClasses(ClassTable& classes) {
    classes.Add<BaseBuildingEconomy>();
    classes.Add<EnergyBuildingEconomy>();
    classes.Add<FishingBuildingEconomy>();
    classes.Add<MapWaypoint>();
    // Each suffixed name below is a type of its own to the template, so a further kind of
    // parameter takes a further line.
    classes.Add<MapWaypointParam>();
    classes.Add<MapWaypointParam_CarriedPropAngle>();
    classes.Add<MapWaypointParam_OverrideRotation>();
    classes.Add<MapWaypointParam_PetsIdlePoint>();
    classes.Add<MapWaypointParam_RemoveConnection>();
    classes.Add<ParkingBuildingEconomy>();
    classes.Add<ProductionBuildingEconomy>();
    classes.Add<RoomBuildingEconomy>();
    classes.Add<ServiceBuildingEconomy>();
    classes.Add<StorageBuildingEconomy>();
    classes.Add<WaypointsContainer>();
}

} // namespace Source

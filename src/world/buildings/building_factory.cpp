/*
 * Turns a balance record into a ready building in three steps: the view is reduced to a site, the
 * record's type picks the class, and the new object is initialized. Callers therefore receive
 * either null or a building on which Initialize has already run.
 */
#include "world/buildings/building_factory.h"

#include "presentation/buildings/building_view.h"
#include "world/buildings/room_building.h"
#include "world/buildings/service_building.h"
#include "world/buildings/utility_buildings.h"

namespace Source {

namespace {

// Without a view only the id is filled in and the other fields keep their defaults. A view without
// an entrance node uses its own position as the entrance, so guests still get a target point.
BuildingSite SiteOf(const std::string& id, const Handle<BuildingView>& view) {
    if (!view) return {.Id = id};
    const Vec3 position = view->GetNode().Position();
    const Handle<Node>& entrance = view->GuestEntrancePoint;
    return {id, position, entrance ? entrance->Position() : position};
}

// Production and fishing records are service records too, so they are tested first.
Shared<Building> MakeKind(const BuildingSite& site, const Shared<BaseBuildingEconomy>& economy,
                          TeamType team) {
    // Only rooms receive the team; the other kinds are built from the site and the record alone.
    if (const auto room = economy.As<RoomBuildingEconomy>()) {
        if (room->IsDormitory) return Make<DormitoryRoomBuilding>(site, room, team);
        return Make<RoomBuilding>(site, room, team);
    }
    if (const auto e = economy.As<EnergyBuildingEconomy>()) return Make<EnergyBuilding>(site, e);
    if (const auto e = economy.As<ParkingBuildingEconomy>()) return Make<ParkingBuilding>(site, e);
    if (const auto e = economy.As<ProductionBuildingEconomy>()) {
        return Make<ProductionBuilding>(site, e);
    }
    if (const auto e = economy.As<FishingBuildingEconomy>()) return Make<FishingBuilding>(site, e);
    if (const auto e = economy.As<ServiceBuildingEconomy>()) return Make<ServiceBuilding>(site, e);
    if (const auto e = economy.As<StorageBuildingEconomy>()) return Make<StorageBuilding>(site, e);
    return nullptr;
}

} // namespace

Shared<Building> BuildingFactory::CreateBuilding(const std::string& id,
                                                 const Shared<BaseBuildingEconomy>& economy,
                                                 const Handle<BuildingView>& view,
                                                 TeamType teamType) {
    const Shared<Building> building = MakeKind(SiteOf(id, view), economy, teamType);
    // Initialize is separate from construction because virtual calls reach the derived class only
    // once its constructor has run.
    if (building) building->Initialize();
    return building;
}

} // namespace Source

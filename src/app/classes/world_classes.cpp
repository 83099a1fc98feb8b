#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "world/model/building_economy.h"

namespace Source {

void RegisterWorldClasses(ClassTable& classes) {
    classes.Add<BaseBuildingEconomy>();
    classes.Add<EnergyBuildingEconomy>();
    classes.Add<FishingBuildingEconomy>();
    classes.Add<ParkingBuildingEconomy>();
    classes.Add<ProductionBuildingEconomy>();
    classes.Add<RoomBuildingEconomy>();
    classes.Add<ServiceBuildingEconomy>();
    classes.Add<StorageBuildingEconomy>();
}

} // namespace Source

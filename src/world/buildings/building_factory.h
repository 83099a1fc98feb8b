// Makes the kind of building that a balance record describes.
#pragma once

#include "world/model/building_types.h"

namespace Source {

class Building;
class BuildingView;
struct BaseBuildingEconomy;

class BuildingFactory {
public:
    // None without a record, or for a record of no known kind. The view may be missing.
    static Shared<Building> CreateBuilding(const std::string& id,
                                           const Shared<BaseBuildingEconomy>& economy,
                                           const Handle<BuildingView>& view, TeamType teamType);
};

} // namespace Source

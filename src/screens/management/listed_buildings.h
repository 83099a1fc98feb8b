// What the management window's lists know of the loaded location's buildings.
#pragma once

#include "presentation/model/building_view_origin.h"

namespace Source {

// In the order in which the views registered. A view that has no origin is left out.
List<Shared<BuildingViewOrigin>> ListedBuildings();

template <class TOrigin> List<Shared<TOrigin>> ListedBuildingsOf() {
    List<Shared<TOrigin>> origins;
    for (const Shared<BuildingViewOrigin>& origin : ListedBuildings()) {
        if (const auto ofKind = origin.As<TOrigin>()) origins.Add(ofKind);
    }
    return origins;
}

// The inn's own name of the building, where the inn has one, else the name of its kind.
std::string ListedBuildingName(const BuildingViewOrigin& origin);
// Likewise for the line that tells what the building does.
std::string ListedBuildingDescription(const BuildingViewOrigin& origin);

inline bool IsBought(const Shared<BuildingViewOrigin>& origin) {
    return origin->State.Value() == BuildingState::Open;
}

} // namespace Source

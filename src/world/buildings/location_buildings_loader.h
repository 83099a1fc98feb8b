// Creates the buildings and the landmark of a location, binds them to their scene views and
// restores them from the save. Whatever does not match is logged and left out.
#pragma once

#include "core/prelude.h"

namespace Source {

class BuildingsSystem;
class LocationEconomy;
class LocationView;
struct LocationModel;

namespace LocationBuildingsLoader {
void Load(BuildingsSystem& buildings, LocationEconomy& locEco, const LocationView& locView,
          const Shared<LocationModel>& locModel);
}

} // namespace Source

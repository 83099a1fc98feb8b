// The argument of every building menu.
#pragma once

#include "core/prelude.h"

namespace Source {

class BuildingView;

struct BuildingMenuArgs {
    Handle<BuildingView> View;
    // On the employees' tab instead of the upgrades'.
    bool OpenEmployeesPanel = false;
};

} // namespace Source

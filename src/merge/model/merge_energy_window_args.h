// What the merge energy window shows.
#pragma once

#include "core/prelude.h"

namespace Source {

struct MergeEnergyWindowArgs {
    // Energy that a purchase grants.
    int FullEnergyCount = 0;
    int FullEnergyCost = 0;
    int EnergyPerAdCount = 0;
    bool CanWatchAd = false;
};

} // namespace Source

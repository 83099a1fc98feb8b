// Builds the package from assets/: the built-in resources, the bundles and their manifest.
#pragma once

#include "pack/faults.h"

namespace Pack {

// Runs in a process of its own making. The package is written even when there are faults.
Faults PackAssets(const std::string& assetsFolder, const std::string& packageFolder);

} // namespace Pack

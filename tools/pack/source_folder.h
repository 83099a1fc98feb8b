// A folder of assets/, read into memory. Documents (*.md) and hidden files are left out.
#pragma once

#include "engine/assets/asset_library.h"

namespace Pack {

using namespace Engine;

// Ordered by path; empty for a missing folder.
MemoryFileSource ReadSourceFolder(const std::string& folder);

} // namespace Pack

// Turns assets/texts/<language>/<Sheet>/*.json into the sheets of the built-in resources.
#pragma once

#include "engine/assets/asset_library.h"
#include "pack/faults.h"

namespace Pack {

void PackTexts(const IFileSource& texts, MemoryFileSource& resources, Faults& faults);

// Whether a text that an asset names exists.
bool HasText(const IFileSource& texts, const std::string& mention);

} // namespace Pack

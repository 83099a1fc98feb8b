// Turns assets/texts/<language>/<Sheet>/*.json into the sheets of the built-in resources.
#pragma once

#include "engine/assets/asset_library.h"
#include "pack/faults.h"

namespace Pack {

void PackTexts(const IFileSource& texts, MemoryFileSource& resources, Faults& faults);

// Adds each language's glossary (<language>/README.md), which the source folder leaves out as a
// document, for the check of its rejected terms.
void AddGlossaries(const std::string& textsFolder, MemoryFileSource& texts);

// Whether a text that an asset names exists.
bool HasText(const IFileSource& texts, const std::string& mention);

} // namespace Pack

// The read-only files that harthold-pack puts beside the programs.
#pragma once

#include "engine/assets/asset_library.h"

namespace Host {

using namespace Engine;

struct Package {
    static constexpr const char* FolderName = "harthold-data";
    static constexpr const char* ResourcesFileName = "Resources.stowpak";

    // Throws when the package is missing or damaged.
    static Package BesideProgram();

    std::string Folder;
    std::shared_ptr<IFileSource> Resources;
};

} // namespace Host

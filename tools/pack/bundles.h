// Sorts assets/content/ into bundles, and describes them in the packaged manifest.
#pragma once

#include "engine/assets/asset_library.h"
#include "pack/faults.h"

namespace Pack {

struct BundleKind {
    const char* Folder;
    const char* Extension;
    int ContentType;
};

struct ContentBundle {
    BundleKind Kind;
    // Of the main asset.
    std::string Name;
    std::string Tag;
    int Version = 1;
    std::shared_ptr<MemoryFileSource> Files = std::make_shared<MemoryFileSource>();
};

List<ContentBundle> CollectBundles(const std::string& contentFolder, Faults& faults);

// Adds the bundles and their manifest under "Preload/Android/".
void AddPreloadFiles(const List<ContentBundle>& bundles, MemoryFileSource& package);

} // namespace Pack

// A bundle of delivered content: a zip file of assets and templates. Its main asset has the
// bundle's name. What it lacks comes from the built-in resources. Dropping the bundle destroys the
// templates that were loaded from it.
#pragma once

#include "engine/assets/asset_library.h"

namespace Engine {

class Bundle final : public AssetLibrary {
public:
    // Empty when the file is missing or is no sound bundle; the latter is logged as a warning.
    static Shared<Bundle> Open(const std::string& path);

    explicit Bundle(std::shared_ptr<IFileSource> files);
};

// Unpacks all of a zip file. Throws a FormatError when any of it is damaged or unreasonably large.
std::shared_ptr<MemoryFileSource> Unzip(std::string_view bytes);
// The same files always give the same bytes.
std::string Zip(const IFileSource& files);

} // namespace Engine

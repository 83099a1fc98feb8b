// Loads assets and templates as the game would, and checks the sprites, sounds and texts they name.
#pragma once

#include "engine/assets/asset_library.h"
#include "engine/base/log.h"
#include "pack/faults.h"

namespace Pack {

// While it lives, a logged error is a fault of the file being loaded.
class AssetChecker {
public:
    AssetChecker(const IFileSource& texts, Faults& faults);
    ~AssetChecker();

    // `folder` is where the files lie in assets/, for the report.
    void Check(AssetLibrary& library, const List<std::string>& files, const std::string& folder);

private:
    void Report(std::string_view problem);
    void CheckMention(std::string_view kind, const std::string& name, const std::string& place);
    bool Exists(std::string_view kind, const std::string& name) const;

    const IFileSource& _texts;
    Faults& _faults;
    std::string _folder;
    std::string _file;
    Map<std::string, bool> _known;
    Log::Sink _previousSink;
};

} // namespace Pack

// Owns the files of the content folder. An item is received into a temporary file and then moved
// into place, so an installed file is always whole.
#pragma once

#include "content/model/manifest.h"

namespace CDN {

class ContentInstaller {
public:
    // Creates the item's empty temporary file, and returns its path.
    std::string BeginInstallation(IDownloadableManifestData& content) const;
    void ProcessDownloadedContent(IDownloadableManifestData& content) const;
    // In whatever version.
    bool IsContentInstalled(IDownloadableManifestData& contentData) const;
    // Reads an installed bundle whole: false when it was cut short or garbled since, or when it
    // lacks what the game takes from it. An inn's balance data open buildings, each with its own
    // data, and send guests; its view shows each of those buildings. A bundle that is byte for
    // byte as it was when last found sound (`SoundStamps`) is only summed, not unpacked again.
    bool IsContentSound(IDownloadableManifestData& contentData) const;
    // The local manifest goes too.
    void CleanupAllData() const;
    void CleanupData(const std::string& path) const;
};

} // namespace CDN

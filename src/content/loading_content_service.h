// Brings content onto the device: what the game needs to start, and later whatever is asked for.
#pragma once

#include "content/model/manifest.h"
#include "core/services/service.h"
#include "engine/async/completion.h"

namespace CDN {

class ContentLoader;
class ContentUpdateManager;

class LoadingContentService : public Service {
public:
    void Init() override;
    void OnApplicationQuit() override { _cancellation.Cancel(); }

    // Brings the items of the tags up to date, from the package and then from the server. Requests
    // take turns. The installed bundles of the tags are opened after, and one found damaged is
    // installed again; a request whose bundles stay damaged fails.
    Task<ContentLoadResult> UpdateContent(List<std::string> tags);
    const Manifest& CurrentManifest() const;
    // The local manifest lists items of the tag, and all of them are on the device, as are those
    // of the tag that were dropped for being damaged.
    bool IsTagInstalled(const std::string& tag) const;
    // The installed file at `path` was found damaged and removed: its item leaves the local
    // manifest, and counts as missing until it is installed again. Once the game runs, that
    // happens at once, and the player is told when it fails.
    void DropDamaged(const std::string& path);

    Shared<CDN::ContentLoader> ContentLoader;

private:
    Routine ProccesLoadContent();
    Task<> RefreshABTestGroup();
    Task<ContentLoadResult> Install(List<std::string> tags);
    void RetryBoot();
    Task<> WaitForScene() const;
    Task<ContentLoadResult> InstallFromPackage(List<std::string> tags);
    enum class Damage { None, Repairable, PastRepair };
    // Opens the installed bundles of the tags, and drops those that are damaged. A bundle is
    // installed again once in a run: found damaged a second time, it is past repair.
    Damage DropDamaged(const List<std::string>& tags);
    // The item installed at `path` leaves the local manifest. Whether it is to be installed again.
    bool Drop(const std::string& path);
    Routine Repair(std::string tag);
    Task<ContentLoadResult> InstallFromServer(List<std::string> tags);

    Shared<ContentUpdateManager> _updateManager;
    CancellationToken _cancellation;
    Gate _turn;
    List<DownloadableManifestData> _dropped;
    // The names of the items that were installed again for being damaged, in this run.
    List<std::string> _repaired;
};

} // namespace CDN

/*
 * Compares the manifest of what is installed with a wanted one, and brings in the items that
 * differ, one after the other. `SelectItems` makes that choice both for the load and for the size
 * stated beforehand, so the two follow one rule. An item goes from a receiver into its temporary
 * file, then through the installer into place, and only then into the current manifest, so a load
 * that breaks off keeps what it has finished.
 */
#include "content/transfer/content_loader.h"

#include "content/cdn_utils.h"
#include "engine/async/threads.h"

namespace CDN {
namespace {

// An item that the manifest lacks is added only when the whole load has succeeded.
void ReplaceEntry(Manifest& manifest, const DownloadableManifestData& installed) {
    auto& items = manifest.DownloadableManifestData;
    const int index =
        items.FindIndex([&](const auto& item) { return item.Name == installed.Name; });
    if (index < 0) return;
    // The new entry goes to the end, so the order changes: A, B, C become A, C, B once B is
    // installed.
    items.RemoveAt(index);
    items.Add(installed);
}

} // namespace

Task<bool> ContentLoader::LoadDataAsync(Manifest& currentManifest, Manifest newManifest,
                                        LoadContentArgs loadContentArgs, CancellationToken token) {
    const bool isPreload = loadContentArgs.UsePreload;
    try {
        const Items items = SelectItems(currentManifest, newManifest, loadContentArgs);
        co_await InstallAll(currentManifest, items, isPreload, token);
        // A server load that selects nothing succeeds, as everything wanted is in place already.
        co_return !isPreload || !items.IsEmpty();
    } catch (const StorageError&) {
        // Trying again cannot help, and the player has to be told why: the caller reports it.
        throw;
    } catch (const std::exception& failure) {
        if (isPreload) {
            Log::Info(Format("Requested content can't be preloaded: {0}", failure.what()));
        } else {
            Log::Error(Format("Error when updating data: {0}", failure.what()));
        }
        co_return false;
    }
}

Task<std::optional<Manifest>> ContentLoader::GetManifestAsync(bool isPreload) {
    return GetContentReceiver(isPreload).GetManifestAsync();
}

std::int64_t ContentLoader::GetLoadingContentSize(const Manifest& currentManifest,
                                                  const Manifest& manifest,
                                                  const LoadContentArgs& loadContentArgs) const {
    std::int64_t size = 0;
    for (const auto& item : SelectItems(currentManifest, manifest, loadContentArgs)) {
        size += item.Size;
        Log::Info(Format("CDN: {0}/{1} brings the size to {2}", item.Path, item.Name, size));
    }
    Log::Info(Format("CDN: size to load {0}", size));
    return size;
}

void ContentLoader::CleanupAllOldData(const Manifest& currentManifest, const Manifest& manifest) {
    for (const auto& installed : currentManifest.DownloadableManifestData) {
        // An item that changed its folder or type counts as unlisted, so the file at its old path
        // goes, even in an equal version.
        const auto* listed = manifest.DownloadableManifestData.Find([&](const auto& item) {
            return item.Name == installed.Name && item.Path == installed.Path &&
                   item.ContentType == installed.ContentType;
        });
        if (listed && listed->Version == installed.Version) continue;
        _installer.CleanupData(CdnUtils::InstalledPath(installed, false));
    }
}

Abstracts::IContentReceiver& ContentLoader::GetContentReceiver(bool isPreload) {
    if (isPreload) return _preloadReceiver;
    return _httpReceiver;
}

// The server may also take a version back; the package never replaces an equal or newer one.
ContentLoader::Items ContentLoader::SelectItems(const Manifest& current, const Manifest& wanted,
                                                const LoadContentArgs& args) const {
    return wanted.DownloadableManifestData.Where([&](const DownloadableManifestData& item) {
        if (!args.Tags.Contains(item.Tag)) return false;
        const DownloadableManifestData* installed = current.FindItem(item.Name);
        // The entry alone is not enough: a file must also lie where the wanted item places it, so
        // a deleted one is fetched again in the same version.
        if (!installed || !IsContentLoaded(item)) return true;
        // With version 5 installed, a packaged 4 is passed over, but a 4 from the server is
        // fetched.
        return args.UsePreload ? installed->Version < item.Version
                               : installed->Version != item.Version;
    });
}

Task<> ContentLoader::InstallAll(Manifest& current, Items items, bool isPreload,
                                 CancellationToken token) {
    for (const auto& item : items) Log::Info("CDN: to load " + item.Name);
    const std::int64_t totalBytes = items.Sum([](const auto& item) { return item.Size; });
    Log::Info(Format("CDN: total size {0}", totalBytes));

    double finishedBytes = 0;
    const auto reportFinished = [&](int count) {
        if (isPreload) return;
        ReportProgress(finishedBytes, totalBytes);
        OnFilesLoadCountChanged(count, items.Count());
    };
    reportFinished(0);
    for (int i = 0; i < items.Count(); ++i) {
        const DownloadableManifestData& item = items[i];
        // Cancelling between items leaves the earlier ones installed and recorded.
        token.ThrowIfCancelled();
        const auto size = static_cast<double>(item.Size);
        // `finishedBytes` is copied here, before this item is added to it. With items of 100 and
        // 300 bytes, the second at half gives 300 * 0.5 + 100 = 250 of 400.
        const Action<float> onProgress(this, [=, this](float share) {
            ReportProgress(size * static_cast<double>(share) + finishedBytes, totalBytes);
        });
        // The temporary file is created before the receiver starts. If receiving throws, the move
        // below is skipped and the file installed earlier stays as it was.
        co_await GetContentReceiver(isPreload).GetContentAsync(
            item, _installer.BeginInstallation(item), token, onProgress);
        _installer.ProcessDownloadedContent(item);
        ++_installations;
        ReplaceEntry(current, item);
        finishedBytes += size;
        reportFinished(i + 1);
    }
}

void ContentLoader::ReportProgress(double finishedBytes, std::int64_t totalBytes) {
    // When no item states a size the total is 0, and the share stays 0 instead of dividing by it.
    const auto share =
        static_cast<float>(totalBytes > 0 ? finishedBytes / static_cast<double>(totalBytes) : 0);
    MainThread::Current().Post(Action<>(this, [this, share] { OnLoadPercentChanged(share); }));
}

} // namespace CDN

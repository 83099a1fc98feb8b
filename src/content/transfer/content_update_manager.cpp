/*
 * Takes a content load from fetching a manifest, through the connection and version checks, to
 * recording the outcome on disk. The cached current manifest is the shared state: it is read from
 * the local file on first use, compared with each offered manifest, and replaced once a load has
 * succeeded. A manifest of a higher general version has the loader clean up all data before
 * anything is sized or fetched. Failed checks and failed loads come back as a result with an error
 * reason, not as exceptions.
 */
#include "content/transfer/content_update_manager.h"

#include "content/cdn_utils.h"
#include "core/storage/utils.h"
#include "engine/base/process.h"
#include "engine/data/codec.h"
#include "engine/platform/files.h"

namespace CDN {
namespace {

std::string LocalManifestPath() {
    return CdnUtils::InstalledPath(CdnUtils::ManifestName, "", CdnContentType::Text, false);
}

// A file that cannot be read or parsed ends like a missing one: the failure is logged and an empty
// manifest is returned, so callers need no error path of their own.
Manifest ReadLocalManifest() {
    try {
        if (const auto text = Files::Read(LocalManifestPath())) return Manifest::Parse(*text);
    } catch (const std::exception& failure) {
        Log::Warning(Format("Can't read the local manifest: {0}", failure.what()));
    }
    Log::Info("A new manifest is created and set as current");
    return {};
}

// An installed version that the package does not have stays first, where lookups find it.
void MergeInstalledItems(Manifest& packaged, const Manifest& current) {
    // Name and version together identify an item. With A1 and A2 installed and A2 and B1 packaged,
    // only A1 is carried over, and the merged list is A1, A2, B1.
    auto items = current.DownloadableManifestData.Where([&](const auto& installed) {
        return !packaged.DownloadableManifestData.Any([&](const auto& item) {
            return item.Name == installed.Name && item.Version == installed.Version;
        });
    });
    items.AddRange(packaged.DownloadableManifestData);
    packaged.DownloadableManifestData = std::move(items);
    // The higher number has to survive the merge. If 5 is installed and the package says 3,
    // recording 3 would make the next manifest of version 5 look newer and trigger a full cleanup.
    packaged.GeneralVersion = std::max(packaged.GeneralVersion, current.GeneralVersion);
}

} // namespace

// The reference leads to the cache itself, so edits made through it last in memory but reach the
// disk only with the next write.
Manifest& ContentUpdateManager::CurrentManifest() {
    if (!_currentManifest) _currentManifest = ReadLocalManifest();
    return *_currentManifest;
}

void ContentUpdateManager::UpdateLocalManifest(Manifest newManifest, bool usePreload) {
    if (usePreload) {
        Log::Info("Merging a preload manifest into current");
        MergeInstalledItems(newManifest, CurrentManifest());
    }
    // The file is written before the cache is replaced, so a throw here leaves memory as it was.
    Files::Write(LocalManifestPath(), ToJsonText(newManifest));
    _currentManifest = std::move(newManifest);
}

void ContentUpdateManager::WriteLocalManifest() {
    Files::Write(LocalManifestPath(), ToJsonText(CurrentManifest()));
}

Task<std::pair<ContentLoadResult, std::optional<Manifest>>>
ContentUpdateManager::GetManifest(bool usePreload) {
    ContentLoadResult result;
    if (CheckInternetConnection(usePreload, result)) co_return {result, std::nullopt};

    std::optional<Manifest> manifest = co_await _contentLoader->GetManifestAsync(usePreload);
    // A missing manifest and a refused one both end in the DownloadError below. A manifest is
    // refused when it requires a lower application version than the current one does: 1.4 offered
    // against 1.5 held is refused, while 1.5 against 1.5 passes.
    if (!manifest) {
        Log::Warning("Can't Load manifest. Error DownloadError.");
    } else if (Utils::CompareVersion(CurrentManifest().RequiredAppVersion,
                                     manifest->RequiredAppVersion) > 0) {
        Log::Warning("Manifest require version error. Require version is lower then current "
                     "manifest version");
    } else {
        co_return {result, std::move(manifest)};
    }
    co_return {ContentLoadResult::Failure(ErrorReason::DownloadError), std::nullopt};
}

std::int64_t ContentUpdateManager::GetLoadingContentSize(const Manifest& manifest,
                                                         const LoadContentArgs& loadContentArgs) {
    // This has to precede the sizing, so that the loader counts after the cleanup and not before
    // it.
    DropOlderGeneration(manifest);
    return _contentLoader->GetLoadingContentSize(CurrentManifest(), manifest, loadContentArgs);
}

// The manifest and arguments are taken by value, so they live in the coroutine and the references
// given to the loader stay valid across the await.
Task<ContentLoadResult> ContentUpdateManager::LoadContent(Manifest manifest,
                                                          LoadContentArgs loadingArgs,
                                                          CancellationToken token) {
    // StorageError is caught ahead of the general handler so that it is reported as CannotWrite.
    // Other exceptions are logged and, like a loader that answers false, end in DownloadError.
    try {
        ContentLoadResult result;
        if (CheckLoadingDefaultErrors(manifest, loadingArgs, result)) co_return result;
        DropOlderGeneration(manifest);
        if (co_await _contentLoader->LoadDataAsync(CurrentManifest(), manifest, loadingArgs,
                                                   token)) {
            UpdateLocalManifest(std::move(manifest), loadingArgs.UsePreload);
            co_return result;
        }
    } catch (const StorageError& failure) {
        Log::Error(Format("Cannot store content: {0}", failure.what()));
        co_return ContentLoadResult::Failure(ErrorReason::CannotWrite);
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
    co_return ContentLoadResult::Failure(ErrorReason::DownloadError);
}

void ContentUpdateManager::CheckOldContent(const Manifest& manifest) {
    _contentLoader->CleanupAllOldData(CurrentManifest(), manifest);
}

bool ContentUpdateManager::CheckLoadingDefaultErrors(const Manifest& manifest,
                                                     const LoadContentArgs& loadingArgs,
                                                     ContentLoadResult& contentLoadResult) {
    if (CheckInternetConnection(loadingArgs.UsePreload, contentLoadResult)) return true;
    const std::string& version = Outside<Application>().Version;
    // Equal versions are enough: application 1.3 may load a manifest that requires 1.3, but one
    // that requires 1.4 gives WrongAppVersion.
    if (Utils::CompareVersion(version, manifest.RequiredAppVersion) >= 0) return false;
    Log::Warning(Format("App version is smaller: {0}:{1}. Error WrongAppVersion.",
                        manifest.RequiredAppVersion, version));
    contentLoadResult = ContentLoadResult::Failure(ErrorReason::WrongAppVersion);
    return true;
}

bool ContentUpdateManager::CheckInternetConnection(bool usePreload,
                                                   ContentLoadResult& contentLoadResult) {
    // The result is reset first, so an earlier error in the caller's variable does not outlive a
    // check that passes. Preloaded content skips the reachability test.
    contentLoadResult = {};
    if (usePreload || Outside<Application>().IsReachable()) return false;
    Log::Warning("No internet connection error.");
    contentLoadResult = ContentLoadResult::Failure(ErrorReason::NoInternet);
    return true;
}

void ContentUpdateManager::DropOlderGeneration(const Manifest& manifest) {
    const int installed = CurrentManifest().GeneralVersion;
    // Only a strictly higher number cleans up: 3 installed against 4 offered does, 4 against 4 or
    // 3 does not.
    if (installed >= manifest.GeneralVersion) return;
    Log::Info(Format("GeneralVersions are different: {0}:{1}. Cleaning up data.",
                     manifest.GeneralVersion, installed));
    _contentLoader->CleanupAllData();
}

} // namespace CDN

/*
 * Carries content from the package and the server to the device, and decides when the game may
 * start. Init makes the loader and starts the boot routine, which refreshes the A/B group, updates
 * the tags needed at the start, and then starts the game or offers another try. Boot and repairs
 * both go through UpdateContent, where a gate lets one request at a time install and check its
 * bundles. Dropped items and repaired names are kept in two lists, so that missing content is
 * noticed and a hopeless repair is not repeated.
 */
#include "content/loading_content_service.h"

#include "content/bundle_utils.h"
#include "content/cdn_utils.h"
#include "content/content_manager_service.h"
#include "content/model/content_events.h"
#include "content/transfer/content_update_manager.h"
#include "content/transfer/sound_stamps.h"
#include "core/scene/coroutine_helper.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/platform/deployment_settings.h"
#include "engine/platform/files.h"
#include "online/api_ab_test_groups_service.h"
#include "presentation/model/location_info.h"
#include "services/analytics/firebase_service.h"
#include "services/kit/fennow_kit.h"
#include "services/prompts/app_version_service.h"
#include "state/progress/progress_storage_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"
#include "world/boot/game_boot_service.h"
#include "world/locations/locations_cache_system.h"

namespace CDN {
namespace {

constexpr float ABGroupTimeoutSeconds = 5;
// A location is fetched when the player is at most this many stars away from it.
constexpr int StarsAhead = 2;
constexpr const char* ErrorTitleKey = "CDN.ErrorTitle";
constexpr const char* NoStorageTitleKey = "CDN.NoStorageTitle";

PlayerProgressData& LiveProgress() {
    return *Get::Service<ProgressStorageService>()->ProgressData();
}

List<std::string> BootTags() {
    List<std::string> tags{EconomyTag, Get::Settings().Economy->StartLocationId,
                           LiveProgress().ActiveLocation.value_or("")};
    const int stars = LiveProgress().StarsOfAllLocations();
    for (const auto& location : Get::Service<LocationsCacheSystem>()->CachedLocations()) {
        // With 10 stars, locations that require 10, 11 or 12 are taken; one that requires 9 lies
        // behind the player, and 13 is still too far.
        const bool isNear =
            location->RequiredStars >= stars && location->RequiredStars - StarsAhead <= stars;
        if (isNear && location->LocationType == LocationType::Regular) tags.Add(location->Id);
    }
    return tags;
}

// The back key cancels the window, so it has to do what the button does. A full disk is no matter
// of the connection, and says so.
void ShowContentError(const Action<>& onClosed, ErrorReason reason) {
    const bool isFull = reason == ErrorReason::CannotWrite;
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{
            .Title = Lang::Get(isFull ? NoStorageTitleKey : ErrorTitleKey, ESheet::Common),
            .Description = Lang::Get(isFull ? "CDN.NoStorageDescription" : "CDN.ErrorDescription",
                                     ESheet::Common),
            .YesButtonText = Lang::Get("ButtonOk", ESheet::Common),
            .ConfirmAction = onClosed,
            .CancelAction = onClosed,
            .CanCanceled = false,
            .CatType = isFull ? CatType::SadCat : CatType::StarCat});
}

// Being offline is no news, and an outdated application has had a window of its own.
bool IsWorthTelling(ContentLoadResult result) {
    return result.IsError() && result.Reason != ErrorReason::NoInternet &&
           result.Reason != ErrorReason::WrongAppVersion;
}

// Server tests come first, and the kit's group is tried when no server entry applied, so the two
// kinds never mix in one manifest. The progress data then hold the tag of the applied server
// entry, the name of the kit's group, or an empty text when neither changed an item.
void ApplyABOverrides(Manifest& manifest) {
    PlayerProgressData& progress = LiveProgress();
    const DateTime registrationDay = DateTimeUtils::UnixTimeToDateTime(
        progress.ActionEventUnixTime.At(PlayerProgressData::RegistrationDayKey));
    std::string groupInfo;
    if (!manifest.ProcessServerABData(progress.ABTestGroups->GroupId, groupInfo, registrationDay)) {
        const std::string group = FennowKitGameConfig::Current().ABTestGroupId;
        Log::Info(Format("CDN: kit initialized: {0}, A/B group: {1}", FennowKit().IsInitialized(),
                         group));
        manifest.ProcessConfigABData(group, groupInfo);
    }
    progress.ABTestGroups->ServerGroupInfo = groupInfo;
}

} // namespace

// Addresses are set and the listeners added before the boot routine runs, since it asks for
// manifests and its downloads report progress.
void LoadingContentService::Init() {
    const DeploymentSettings& deployment = Outside<DeploymentSettings>();
    CdnApiUtils::InitUriUtils(deployment.ContentHost, deployment.ContentProjectFolder);
    ContentLoader = Make<CDN::ContentLoader>();
    _updateManager = Make<ContentUpdateManager>(ContentLoader);
    ContentLoader->OnLoadPercentChanged.Add(
        [](float share) { PublishOnView(EventContentLoadProgressChanged{.Progress = share}); });
    ContentLoader->OnFilesLoadCountChanged.Add([](int done, int total) {
        PublishOnView(EventContentLoadFileProgressChanged{.TotalFileCount = total,
                                                          .DownloadedFileCount = done});
    });
    Run(this, ProccesLoadContent());
}

// The tags are taken by value, because the coroutine may outlive the caller's list while it waits.
Task<ContentLoadResult> LoadingContentService::UpdateContent(List<std::string> tags) {
    try {
        // The permit is held until the coroutine ends, so the next request also waits for the
        // repair and the second look. The application may quit during the wait for a turn, hence
        // the check that follows.
        const Gate::Permit permit = co_await _turn.Enter();
        _cancellation.ThrowIfCancelled();
        ContentLoadResult result = co_await Install(tags);
        // A bundle that was installed whole may since have been cut short or garbled. Installed
        // again, it is looked at once more: the package's copy may be damaged as well.
        Damage damage = DropDamaged(tags);
        // A damaged bundle is dropped by the first look, which gives Repairable, and is fetched
        // anew. The second look then finds it sound, or damaged again and PastRepair. There is no
        // third installation, so another bundle first found damaged on the second look fails the
        // request too, although it counts as Repairable.
        if (damage == Damage::Repairable) {
            result = co_await Install(tags);
            damage = DropDamaged(tags);
        }
        // A full disk keeps its reason, because ShowContentError has a text of its own for it.
        if (damage != Damage::None && result.Reason != ErrorReason::CannotWrite) {
            result = ContentLoadResult::Failure(ErrorReason::DownloadError);
        }
        co_return result;
    } catch (const CancelledError&) {
        // Failures leave as results, so the boot routine goes on to check what is installed and
        // can still start the game.
        co_return ContentLoadResult::Failure(ErrorReason::Unknown);
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        co_return ContentLoadResult::Failure(ErrorReason::DownloadError);
    }
}

const Manifest& LoadingContentService::CurrentManifest() const {
    return _updateManager->CurrentManifest();
}

bool LoadingContentService::IsTagInstalled(const std::string& tag) const {
    const auto isOfTag = [&](const auto& item) { return item.Tag == tag; };
    const auto isInstalled = [&](const auto& item) { return ContentLoader->IsContentLoaded(item); };
    const auto items = CurrentManifest().DownloadableManifestData.Where(isOfTag);
    // A tag the manifest does not list counts as not installed. The dropped items are asked as
    // well, because they have left the manifest: of a tag with items A and B, B dropped, the
    // manifest lists just A and would make the tag look complete.
    return !items.IsEmpty() && items.All(isInstalled) && _dropped.Where(isOfTag).All(isInstalled);
}

void LoadingContentService::DropDamaged(const std::string& path) {
    const Manifest& manifest = CurrentManifest();
    const auto* item = manifest.DownloadableManifestData.Find(
        [&](auto& listed) { return CdnUtils::InstalledPath(listed, false) == path; });
    // Nothing is listed at this path, for instance because the item has already been dropped.
    if (!item) return;
    // Copied, because Drop removes the entry that `item` points to.
    const std::string tag = item->Tag;
    // At the start the boot's own request looks after what it opens.
    if (Drop(path) && Get::Service<GameBootService>()->IsContentReady) Run(this, Repair(tag));
}

// The item leaves the manifest in either case; the answer tells whether this is its first drop in
// the run. On a second one it is false, which keeps DropDamaged from starting repair after repair
// of a bundle that arrives damaged each time.
bool LoadingContentService::Drop(const std::string& path) {
    Manifest& manifest = _updateManager->CurrentManifest();
    const int index = manifest.DownloadableManifestData.FindIndex(
        [&](auto& item) { return CdnUtils::InstalledPath(item, false) == path; });
    if (index < 0) return false;
    // A copy, since a reference into the list would not survive RemoveAt, and the name is needed
    // after it.
    const DownloadableManifestData item = manifest.DownloadableManifestData[index];
    _dropped.Add(item);
    manifest.DownloadableManifestData.RemoveAt(index);
    // Written out at once, so that the next run does not find the item listed as installed.
    Guarded([&] { _updateManager->WriteLocalManifest(); });
    if (_repaired.Contains(item.Name)) return false;
    _repaired.Add(item.Name);
    return true;
}

LoadingContentService::Damage LoadingContentService::DropDamaged(const List<std::string>& tags) {
    Utilities::BundleUtils::LetGoOfChecked();
    // Items that are back on the device no longer count as missing.
    _dropped.RemoveAll([&](auto& item) { return ContentLoader->IsContentLoaded(item); });
    // The loop walks this selection and not the manifest's own list, from which Drop removes
    // entries meanwhile.
    const auto installed = CurrentManifest().DownloadableManifestData.Where([&](auto& item) {
        return tags.Contains(item.Tag) && ContentLoader->IsContentLoaded(item);
    });
    Damage damage = Damage::None;
    for (auto item : installed) {
        if (ContentLoader->IsContentSound(item)) continue;
        Log::Warning("CDN: " + item.Name + " is damaged and is installed again");
        const std::string path = CdnUtils::InstalledPath(item, false);
        Guarded([&] { Files::Delete(path); });
        const bool isRepairable = Drop(path);
        if (!isRepairable) Log::Error("CDN: " + item.Name + " stays damaged when installed again");
        // The worst finding wins: once one bundle is past repair, a repairable one after it does
        // not lower the result. The loop still goes on, so that the other damaged bundles are
        // dropped too.
        if (damage != Damage::PastRepair) {
            damage = isRepairable ? Damage::Repairable : Damage::PastRepair;
        }
    }
    SoundStamps::Save();
    return damage;
}

Routine LoadingContentService::Repair(std::string tag) {
    const ContentLoadResult result = co_await UpdateContent({tag});
    // A result without an error is not enough: the server's manifest may leave nothing to load
    // while the tag still lacks its file.
    if (result.IsError() || !IsTagInstalled(tag)) ShowContentError(nullptr, result.Reason);
}

Routine LoadingContentService::ProccesLoadContent() {
    // Comes before the update, because the group decides which versions ApplyABOverrides puts into
    // the server's manifest.
    co_await RefreshABTestGroup();
    const List<std::string> tags = BootTags();
    // What the game opens at the start is whole before it starts.
    const ContentLoadResult result = co_await UpdateContent(tags);
    // UpdateContent can return before its own wait for the scene, when it is cancelled or fails
    // early, and the steps below count on the scene.
    co_await WaitForScene();

    // What is on the device decides, not the result: a failed update still lets the game start on
    // older content. Without the minimum the boot stops here, and closing the window runs it
    // again.
    if (!Get::Service<ContentManagerService>()->IsMinimalResourcesDownloaded()) {
        ShowContentError({this, &LoadingContentService::RetryBoot}, result.Reason);
        co_return;
    }
    // Content that is still missing after damage is reported even when the reason, such as being
    // offline, would otherwise be passed over.
    if (IsWorthTelling(result) || !_dropped.IsEmpty()) ShowContentError(nullptr, result.Reason);

    co_await NextFrame();
    GameBootService& boot = *Get::Service<GameBootService>();
    // Set before the start is tried. From here on DropDamaged starts repairs itself.
    boot.IsContentReady = true;
    boot.TryToStartGame();
}

Task<> LoadingContentService::RefreshABTestGroup() {
    // The boot waits for this request before it installs anything, so a timer cancels the token
    // after five seconds of real time.
    const CancellationToken timeout;
    Run(this,
        CallAfter(RealSeconds(ABGroupTimeoutSeconds), {this, [timeout] { timeout.Cancel(); }}));
    co_await Get::Service<BackendApi::ApiABTestGroupsService>()->UpdateABTestGroupAsync(timeout);
}

void LoadingContentService::RetryBoot() {
    // The new attempt begins with the next update, outside the callback of the window being
    // closed, and repeats the whole boot routine.
    CoroutineHelper::NextUpdate({this, [this] { Run(this, ProccesLoadContent()); }});
}

Task<> LoadingContentService::WaitForScene() const {
    co_await Until([] { return Get::Service<GameBootService>()->IsSceneIsLoaded; });
}

Task<ContentLoadResult> LoadingContentService::Install(List<std::string> tags) {
    Log::Info("CDN: Wait load scene");
    co_await WaitForScene();
    co_await Until([] { return Get::Service<FirebaseService>()->IsInited; });
    // ApplyABOverrides reads the A/B group from the kit, which therefore has to be ready before
    // the server's manifest is handled.
    co_await Until([] { return FennowKit().IsInitialized(); });

    // A disk that cannot take the package's files cannot take the server's either.
    const ContentLoadResult packaged = co_await InstallFromPackage(tags);
    const bool isFull = packaged.Reason == ErrorReason::CannotWrite;
    if (CdnApiUtils::HasServer()) {
        const ContentLoadResult result = co_await InstallFromServer(tags);
        // A success from the server outweighs a failure of the package. When both fail and the
        // disk was full, the package's result is returned, as it names the cause the player can
        // remove.
        co_return result.IsError() && isFull ? packaged : result;
    }

    // Without a server the package is all there is, and what it lacks is out of reach.
    const bool isComplete = tags.All([&](const std::string& tag) { return IsTagInstalled(tag); });
    if (isComplete) co_return ContentLoadResult();
    co_return isFull ? packaged : ContentLoadResult::Failure(ErrorReason::NoInternet);
}

Task<ContentLoadResult> LoadingContentService::InstallFromPackage(List<std::string> tags) {
    Log::Info("CDN: Start load local files");
    const auto [_, manifest] = co_await _updateManager->GetManifest(true);
    Log::Info("CDN: local manifest loaded");
    // An older package must not replace newer content: with version 7 installed, a package of
    // version 5 is refused. An equal version goes on, so that missing items can be restored from
    // it.
    if (!manifest || manifest->GeneralVersion < CurrentManifest().GeneralVersion) {
        co_return ContentLoadResult::Failure(ErrorReason::DownloadError);
    }
    const ContentLoadResult result =
        co_await _updateManager->LoadContent(*manifest, {tags, true}, _cancellation);
    Log::Info(Format("CDN: local content result {0}", result.Result));
    co_return result;
}

Task<ContentLoadResult> LoadingContentService::InstallFromServer(List<std::string> tags) {
    Log::Info("CDN: Start load CDN files");
    auto [result, manifest] = co_await _updateManager->GetManifest(false);
    Log::Info(Format("CDN: manifest load result: {0}", result.Result));
    // The manifest is dereferenced below, so a failed request has to leave here.
    if (result.IsError()) co_return result;

    const LoadContentArgs args{tags, false};
    ContentUpdateManager::CheckLoadingDefaultErrors(*manifest, args, result);
    // Other errors found by the check do not end the request: with nothing to load it succeeds,
    // and otherwise LoadContent gives the result.
    if (result.Reason == ErrorReason::WrongAppVersion) {
        co_await ShowNewVersionWindow(
            {.Version = manifest->RequiredAppVersion, .CustomTitleKey = ErrorTitleKey});
        co_return result;
    }

    // Has to precede the size, the clean-up and the download, which all go by the item versions it
    // changes. An item of version 3 that a test sets to 5 is handled as version 5 by all three.
    ApplyABOverrides(*manifest);
    // Leaves before CheckOldContent, so installed files are not touched when there is nothing to
    // fetch.
    if (_updateManager->GetLoadingContentSize(*manifest, args) == 0) co_return ContentLoadResult();
    // Outdated files go first, so that a download that breaks off never leaves the game running on
    // two editions of the balance data. What is then missing is installed by the next request.
    _updateManager->CheckOldContent(*manifest);
    result = co_await _updateManager->LoadContent(*manifest, args, _cancellation);
    Log::Info(Format("CDN: content load result: {0}", result.Result));
    co_return result;
}

} // namespace CDN

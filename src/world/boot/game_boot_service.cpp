/*
 * Boot runs as a chain. The core scene loads and a loading window goes up; once the content is
 * ready too, a coroutine settles the location, checks the version, validates the progress and
 * publishes it. The callback of that publication opens the location, falling back to the start
 * location, and the loading window goes down through the callback given to the loader. The choice
 * travels between the steps in the saved progress, as its active location.
 */
#include "world/boot/game_boot_service.h"

#include "content/content_manager_service.h"
#include "content/loading_content_service.h"
#include "core/settings/settings_linker.h"
#include "core/time/network_time_helper.h"
#include "engine/async/waits.h"
#include "engine/scene/world.h"
#include "online/api_service.h"
#include "online/api_version_service.h"
#include "screens/loading/splash_screen.h"
#include "services/analytics/analytics_service.h"
#include "services/bridges/support_service.h"
#include "services/kit/fennow_kit.h"
#include "services/prompts/app_version_service.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/progress/progress_validation_service.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_notices.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

// Fetched anew each time: the record can be replaced while the boot waits.
Shared<PlayerProgressData> SavedProgress() {
    return Get::Service<ProgressStorageService>()->ProgressData();
}

const std::string& StartLocationId() { return Get::Settings().Economy->StartLocationId; }

std::string ActiveOrStartLocation() {
    const std::string active = SavedProgress()->ActiveLocation.value_or("");
    return active.empty() ? StartLocationId() : active;
}

bool IsInstalled(const std::string& locationId) {
    return Get::Service<CDN::ContentManagerService>()->CheckLocationContentIsLoad(locationId,
                                                                                  false);
}

Routine CheckVersion() {
    return Get::Service<BackendApi::ApiService>()->IsApiEnabled()
               ? Get::Service<ApiVersionService>()->CheckVersion()
               : Get::Service<AppVersionService>()->CheckVersion();
}

} // namespace

void GameBootService::Init() {
    // Subscribed before the load is asked for, so that the notice is not missed however soon it
    // comes.
    World::Current().SceneLoaded.Add(this, &GameBootService::OnSceneLoaded);
    World::Current().LoadScene(CoreSceneName);
}

void GameBootService::OnApplicationFocus(bool /*isFocused*/) {
    if (!NetworkTimeHelper::IsHaveNotCheatedTime()) NetworkTimeHelper::InitNetworkTime(false);
}

void GameBootService::OnSceneLoaded(const std::string& sceneName) {
    if (sceneName != CoreSceneName) return;
    IsSceneIsLoaded = true;
    PopupManager::Instance()->ShowPopup(PopupType::LoadingScreenWindow);
    TryToStartGame();
}

void GameBootService::TryToStartGame() {
    // The exchange stands last, so that a call that comes too early does not use up the single
    // start. If the scene is there first, its call stops at `IsContentReady` with `_isStarted`
    // still false, and the later call for the content starts the game.
    if (!IsSceneIsLoaded || !IsContentReady || std::exchange(_isStarted, true)) return;
    StartCoroutine(StartGame());
}

Routine GameBootService::StartGame() {
    const std::string wanted = ActiveOrStartLocation();
    const bool isReachable = co_await EnsureContent(wanted);
    // A failed download changes the saved location as well, so the later steps read the start
    // location from the record.
    SavedProgress()->ActiveLocation = isReachable ? wanted : StartLocationId();
    _checkedLocationId = isReachable ? wanted : StartLocationId();

    co_await EndOfFrame();
    co_await CheckVersion();
    PopupManager::Instance()->PreloadTemplates();
    co_await NextFrame();
    NetworkTimeHelper::InitNetworkTime(false);
    co_await NextFrame();
    Get::Service<ProgressValidationService>()->ValidateGameStartRoutine(*SavedProgress());
    // The boot goes on in `LoadStartLocation`, which runs as the end action of the publication.
    PublishProgressLoaded({this, &GameBootService::LoadStartLocation});
}

Task<bool> GameBootService::EnsureContent(std::string locationId) {
    if (IsInstalled(locationId)) co_return true;
    const auto download =
        co_await Get::Service<CDN::LoadingContentService>()->UpdateContent({locationId});
    if (!download.IsError()) co_return true;
    LocationNotices::ShowStartLocationInstead();
    co_return false;
}

void GameBootService::PublishProgressLoaded(Action<> endAction) {
    Guarded(
        [] { SupportService::Instance()->OnProgressLoaded(SavedProgress()->UserID.value_or("")); });
    Get::Service<ProgressStorageService>()->PublishProgressLoaded(std::move(endAction));
}

void GameBootService::LoadStartLocation() {
    // Read anew, as the record may now name another location than the one checked. If A was
    // checked and B is named but not installed, the start location is taken; if A itself is not
    // installed, it stays, and `OpenStartLocation` tries to fetch it.
    std::string locationId = ActiveOrStartLocation();
    // One that the boot did not look at, and that is not there, was never fetched.
    if (!IsInstalled(locationId) && locationId != _checkedLocationId)
        locationId = StartLocationId();
    Get::Service<AnalyticsService>()->SwitchSession(false, true);
    // The coroutine takes the id by value, because this local is gone while the coroutine waits.
    StartCoroutine(OpenStartLocation(locationId));
}

// The content was whole when the boot looked at it, but a file may turn out damaged when it is
// opened, and is then dropped. Installed again it may open; otherwise the player is told, and
// starts in the first inn. The first inn is tried until it opens.
Routine GameBootService::OpenStartLocation(std::string locationId) {
    if (TryToOpen(locationId)) co_return;
    // The result is not looked at: `TryToOpen` finds out itself whether the content is there.
    co_await Get::Service<CDN::LoadingContentService>()->UpdateContent({locationId});
    if (TryToOpen(locationId)) co_return;
    while (true) {
        // Made anew in each round, or the second wait would end at once on the flag of the first.
        // The callback and the wait share it.
        const auto isClosed = std::make_shared<bool>(false);
        const Action<> onClosed{this, [isClosed] { *isClosed = true; }};
        // True in the first round at most, since the id is then the start location; later rounds
        // tell of the failed download instead.
        if (locationId != StartLocationId()) {
            Log::Warning(
                Format("The inn {0} could not be opened; the first inn opens instead", locationId));
            LocationNotices::ShowDamagedLocation(onClosed);
            locationId = StartLocationId();
        } else {
            LocationNotices::ShowDownloadFailed(onClosed);
        }
        co_await Until([isClosed] { return *isClosed; });
        // Tried before fetching, so that a start location already installed opens without a
        // download.
        if (TryToOpen(locationId)) co_return;
        co_await Get::Service<CDN::LoadingContentService>()->UpdateContent({locationId});
        if (TryToOpen(locationId)) co_return;
    }
}

bool GameBootService::TryToOpen(const std::string& locationId) {
    if (!IsInstalled(locationId)) return false;
    // Reached only with installed content, so missing content leaves the record alone. After a
    // failed load the record keeps this id until another try overwrites it.
    SavedProgress()->ActiveLocation = locationId;
    const auto model = Get::Service<ProgressSurfingService>()->GetOrCreateLocation(locationId);
    if (Get::Service<LocationLoadService>()->LoadLocation(
            locationId, {this, &GameBootService::HideLoading}, model))
        return true;
    // What did open of it is not to be taken for the next try.
    Get::Service<CDN::ContentManagerService>()->UnLoadLocation(locationId);
    return false;
}

void GameBootService::HideLoading() {
    Publish(EventGameStart{});
    if (const auto splash = SplashScreen::Instance()) splash->GetNode().Destroy();
    const Handle<PopupManager> popups = PopupManager::Instance();
    // The game windows are asked for before the loading window is hidden, so that it still stands
    // while they are requested.
    popups->ShowPopup(PopupType::IngameHud);
    popups->ShowPopup(PopupType::RewardClaimEffectsOverlay);
    popups->HidePopupByType(PopupType::LoadingScreenWindow);
    FennowKit().ApplicationLoaded();
}

} // namespace Source

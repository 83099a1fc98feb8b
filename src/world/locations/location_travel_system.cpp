/*
 * Moves the player between locations in a coroutine that works until no request is left. `Travel`
 * checks that the target can be entered and fetches its content, then `Enter` loads it and
 * announces the arrival. The loading window is shown during this, so the paths that end a travel
 * also hide it.
 */
#include "world/locations/location_travel_system.h"

#include "content/content_manager_service.h"
#include "content/loading_content_service.h"
#include "core/settings/settings_linker.h"
#include "engine/async/completion.h"
#include "engine/async/waits.h"
#include "online/api_event_leaderboard_service.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_service.h"
#include "state/progress/progress_surfing_service.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_notices.h"
#include "world/locations/locations_system.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

void HideLoadingWindow() {
    PopupManager::Instance()->HidePopupByType(PopupType::LoadingScreenWindow);
}

// Locations without a leaderboard skip the check. The item is taken by value, so the coroutine
// keeps it alive while it waits.
Task<bool> IsConnectionMissing(Shared<GlobalLocationItem> location) {
    if (!ApiEventLeaderboardService::IsLeaderboardLocation(location->LocationType)) co_return false;
    const auto leaderboards = Get::Service<ApiEventLeaderboardService>();
    co_return !co_await leaderboards->CheckLeaderboardAvailableAsync(location->LocationId);
}

} // namespace

void LocationTravelSystem::Init() { SubscribeOnView(&LocationTravelSystem::OnTravelRequest); }

void LocationTravelSystem::OnTravelRequest(const EventRequestLocationTravel& e) {
    // There is one slot, so a newer request replaces a waiting one: if B and then C are asked for
    // during a travel to A, only C follows.
    _requestedLocationId = e.LocationId;
    if (!_isTravelling) StartCoroutine(ServeRequests());
}

Routine LocationTravelSystem::ServeRequests() {
    _isTravelling = true;
    while (const auto locationId = std::exchange(_requestedLocationId, std::nullopt)) {
        // An exception must not leave the loop, or `_isTravelling` would stay true and later
        // requests would never be served.
        try {
            co_await Travel(*locationId);
        } catch (const std::exception& failure) {
            Log::Exception(failure);
        }
    }
    _isTravelling = false;
}

Routine LocationTravelSystem::Travel(std::string locationId) {
    Get::Service<AnalyticsService>()->TrackStoredCurrency();
    const auto location = Get::Service<LocationsSystem>()->GetLocation(locationId);
    if (!location || !location->IsPurchased || location->IsCurrentlyUsed) {
        co_return HideLoadingWindow();
    }
    if (co_await IsConnectionMissing(location)) {
        HideLoadingWindow();
        co_return LocationNotices::ShowNoConnection();
    }

    PopupManager::Instance()->ShowPopup(PopupType::LoadingScreenWindow);
    const auto download =
        co_await Get::Service<CDN::LoadingContentService>()->UpdateContent({"Economy", locationId});
    // The content check decides, not the download result, so a failed update does not stop the
    // travel when the content counts as loaded.
    if (Get::Service<CDN::ContentManagerService>()->CheckLocationContentIsLoad(locationId, false)) {
        co_return co_await Enter(locationId);
    }

    if (download.IsError()) LocationNotices::ShowDownloadFailed();
    HideLoadingWindow();
    // The player may be leaving an event location because its event has ended.
    const std::string home = Get::Settings().Economy->StartLocationId;
    const bool isAtEvent = Get::ViewVars().CurrentLocationType.Value() != LocationType::Regular;
    // The comparison with `home` also ends the recursion: if the content of the start location is
    // missing too, it is not tried again.
    if (isAtEvent && locationId != home) co_await Travel(home);
}

Routine LocationTravelSystem::Enter(std::string locationId) {
    co_await NextFrame();
    const auto loader = Get::Service<LocationLoadService>();
    // Read before loading begins, as it is needed both for the way back and for the travel event.
    const std::string from = loader->CurrentLocationId();
    const auto model = Get::Service<ProgressSurfingService>()->GetOrCreateLocation(locationId);
    const Completion<> arrival;
    if (!loader->LoadLocation(locationId, {this, [arrival] { arrival.Set(); }}, model)) {
        // Its files would not open after all: the player is told, and stays where they were.
        LocationNotices::ShowDownloadFailed();
        // With no previous location, or the same one, there is nowhere to go back to.
        if (from.empty() || from == locationId) co_return HideLoadingWindow();
        const auto back = Get::Service<ProgressSurfingService>()->GetOrCreateLocation(from);
        // On success the callback hides the window on arrival. If the way back fails as well, the
        // window is hidden here, so it does not stay up.
        if (!loader->LoadLocation(from, {this, [] { HideLoadingWindow(); }}, back)) {
            HideLoadingWindow();
        }
        co_return;
    }
    co_await arrival.Result();
    Publish(EventLocationTravel{.FromLocationId = from, .ToLocationId = locationId});
    HideLoadingWindow();
}

} // namespace Source

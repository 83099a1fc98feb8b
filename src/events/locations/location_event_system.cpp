/*
 * Carries the time-limited event locations from the start of a run to the deletion of its save
 * entry. Loading a save fills ActiveEventLocations; CheckAvailabilityOfEvents then ends runs,
 * starts new ones and rebuilds the calendar records, in that order, or falls back to the device's
 * clock when the time fails the cheat check. Ended runs queue in _expiredLocations and are handled
 * one at a time: UpdateExpiredLocation removes the first at once or waits for its finish window to
 * close, and RemoveLocation then moves on to the next. While that queue holds anything,
 * CheckIsEventEnded looks for no further ended runs.
 */
#include "events/locations/location_event_system.h"

#include "content/content_manager_service.h"
#include "content/loading_content_service.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "core/time/network_time_helper.h"
#include "events/leaderboards/event_leaderboard_provider_service.h"
#include "events/locations/location_event_availability_service.h"
#include "events/locations/location_event_reward_system.h"
#include "events/model/event_utils.h"
#include "events/model/live_events.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/offline/offline_income_system.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"
#include "world/locations/location_special_logic_service.h"
#include "world/locations/locations_cache_system.h"
#include "world/locations/locations_system.h"
#include "world/model/events/location_events.h"
#include "world/model/global_location_item.h"

namespace Source {
namespace {

// The saved event locations, in the save's order.
List<Shared<LocationModel>> SavedEventLocations(const PlayerProgressData& progress) {
    // The list holds its own shared references, so a caller may drop entries from the save without
    // disturbing its loop or losing a model.
    List<Shared<LocationModel>> models;
    for (const auto& [id, model] : progress.Locations) {
        if (model->LocationType != LocationType::Regular) models.Add(model);
    }
    return models;
}

// The offline credit counts from the inn's last visit, a UTC stamp; an event on the local wall
// clock ends earlier or later than its seconds read as UTC, by the zone's offset.
int UtcEndOf(int startEventTime, const TimeLimitedLocationSettingData& location) {
    // With a start of 1000000 and a duration of 3600 the end is 1003600. For a local-time event on
    // a device two hours ahead of UTC, that figure is a wall-clock reading, and the UTC stamp
    // returned is 7200 less: 996400.
    const int end = startEventTime + location.Duration;
    if (!location.IsLocalTime) return end;
    const DateTime local = DateTimeUtils::UnixTimeToDateTime(end).WithKind(DateTimeKind::Local);
    return DateTimeUtils::DateTimeToUnixTime(local.ToUniversalTime());
}

} // namespace

void LocationEventSystem::Init() {
    GameplayEventService::Init();
    _locationsSystem = Get::Service<LocationsSystem>();
    _availabilityService = Get::Service<LocationEventAvailabilityService>();
    _progressSurfingService = Get::Service<ProgressSurfingService>();
    _locationEventRewardSystem = Get::Service<LocationEventRewardSystem>();
    _offlineIncomeSystem = Get::Service<OfflineIncomeSystem>();
    _locationsCacheSystem = Get::Service<LocationsCacheSystem>();
    _analyticsService = Get::Service<AnalyticsService>();
    _contentManagerService = Get::Service<CDN::ContentManagerService>();
    _popupQueueService = Get::Service<PopupQueueService>();
    Subscribe(&LocationEventSystem::OnLocationTravel);
}

// Hands out the records that UpdateLocationTimers built last, whatever time is asked for. On a
// clock that fails the cheat check they are not rebuilt, so the previous ones stay.
List<EventCalendarModel> LocationEventSystem::GetCalendarEvents(int /*time*/) {
    return _calendarEventModels;
}

// Emptying the queue also lets CheckIsEventEnded search again, since it returns early while
// anything is queued. The save and ActiveEventLocations are left as they are.
void LocationEventSystem::ResetLocationEventSystem() { _expiredLocations.Clear(); }

// Takes the run off the queue only; its save entry stays. An id that is not queued changes
// nothing.
void LocationEventSystem::RemoveExpiredEventLocation(const std::string& eventId) {
    const int index =
        _expiredLocations.FindIndex([&](const auto& model) { return model->Id == eventId; });
    if (index >= 0) _expiredLocations.RemoveAt(index);
}

// One prestige level stands in for any number of stars: with 10 required, a player with 3 stars
// and prestige level 1 qualifies, while one with 3 stars and level 0 does not.
bool LocationEventSystem::Qualifies(int requiredStars) const {
    return Get::ViewVars().GlobalLocationStars.Value() >= requiredStars ||
           _progressSurfingService->Progress()->PrestigeLevel > 0;
}

void LocationEventSystem::OnProgressLoaded(const EventProgressLoaded& e) {
    if (!_timeLimitedEventsSchedule)
        _timeLimitedEventsSchedule = EconomyUtils::GetEconomy<TimeLimitedEventsSchedule>();

    // The active list is refilled from the save before the starting location is chosen, because
    // that choice looks the location up in it. A run whose time is already up is still listed
    // here; CheckIsEventEnded is what tests the time.
    PlayerProgressData& progress = *e.Progress;
    auto& active = Get::ViewVars().ActiveEventLocations.Edit();
    active.Clear();
    for (const auto& model : SavedEventLocations(progress)) active.Add(model->Id.value_or(""));

    // A game starts in the best regular location, unless it was left inside a running event.
    if (!NetworkTimeHelper::IsHaveNotCheatedTime() || !active.Contains(progress.ActiveLocation))
        progress.ActiveLocation = _progressSurfingService->GetMaxUnlockedLocationId();

    GameplayEventService::OnProgressLoaded(e);
}

void LocationEventSystem::CheckAvailabilityOfEvents(PlayerProgressData& progress,
                                                    bool /*isLoadGame*/) {
    if (NetworkTimeHelper::IsHaveNotCheatedTime()) {
        // Ending comes first because CreateLocationEvents treats an event with a save entry as
        // started. A run removed here without a finish window leaves its id free for a new run in
        // the same pass.
        CheckIsEventEnded(progress, false);
        CreateLocationEvents(progress);
        UpdateLocationTimers();
        return;
    }
    // On an untrusted clock nothing starts or ends. A run that the device's clock still finds on
    // stays offered, so that a player whose backend is out of reach sees the inn; a leaderboard
    // inn then says on the way in that it needs the connection. Any other location is hidden.
    for (const auto& model : SavedEventLocations(progress)) {
        const Shared<GlobalLocationItem> item =
            _locationsSystem->GetLocation(model->Id.value_or(""));
        if (!item) continue;
        // A location that is already running and shown keeps its flags and its remaining seconds,
        // so it does not disappear when the clock stops passing the check.
        if (item->IsEventLocationRunning.Value() && item->IsEventLocationVisible.Value()) continue;
        const std::optional<int> left = DeviceSecondsLeft(*model);
        item->IsEventLocationRunning.SetValue(left.has_value());
        item->IsEventLocationVisible.SetValue(left.has_value());
        if (left) item->EventLocationLeftSeconds.SetValue(static_cast<float>(*left));
    }
}

// Seconds left of a saved run by the device's clock, or none when the schedule, the run's time
// data or its schedule entry is missing. The start counts as inside and the end as outside: with a
// start of 1000 and a duration of 600, a clock at 1000 gives 600, 1599 gives 1, and 1600 gives
// none.
std::optional<int> LocationEventSystem::DeviceSecondsLeft(const LocationModel& model) const {
    if (!_timeLimitedEventsSchedule || !model.TimeLimitedData) return std::nullopt;
    const auto entry = _timeLimitedEventsSchedule->GetLocationEvents().FirstOrDefault(
        [&](const auto& location) { return location->EventId == model.Id.value_or(""); });
    if (!entry) return std::nullopt;
    const int now = DateTimeUtils::DateTimeToUnixTime(NetworkTimeHelper::GetLocalTime());
    const int start = DateTimeUtils::UnixTimeToLocalUnixTime(model.TimeLimitedData->StartEventTime,
                                                             entry->IsLocalTime);
    if (now < start || now >= start + entry->Duration) return std::nullopt;
    return start + entry->Duration - now;
}

void LocationEventSystem::CreateLocationEvents(PlayerProgressData& progress) {
    if (!_timeLimitedEventsSchedule) return;
    // Set ahead of the delay test, so it is raised even on a pass that leaves at the next line.
    _isZeroStarsUserTimerTicking = true;
    if (!IsStartDelayPassed()) return;

    // A schedule without event inns has no use for the date that they count from.
    const auto events = _timeLimitedEventsSchedule->GetLocationEvents();
    if (events.IsEmpty()) return;
    const DateTime globalStart = _timeLimitedEventsSchedule->GlobalStartIntervalDate();
    for (const auto& location : events) {
        const std::string& id = location->EventId;
        // A run already in the save skips the tests below, so it goes on even if its entry has
        // since turned inactive or asks for more stars than the player has.
        if (progress.Locations.Contains(id)) {
            _availabilityService->UpdateLocationStatus(id, true);
            continue;
        }
        if (!Qualifies(location->RequiredStars) || !location->IsActive) continue;

        Shared<LocationModel> model;
        if (!_availabilityService->TryCreateLocationEvent(globalStart, *location, model)) continue;

        // Its milestones come with its balance, which is fetched ahead of the first visit.
        if (!_contentManagerService->CheckLocationContentIsLoad(id, true))
            Run(this, InstallContent(id));
        Publish(EventLocationEventStarted{.LocationId = id});
        // The origin can be missing, and the steps are then reported as 0.
        const auto origin = _locationEventRewardSystem->GetViewOrigin(id);
        const auto logic = Get::Service<LocationSpecialLogicService>();
        _analyticsService->Events->EventAvailable(_locationEventRewardSystem->GetNumberOfWeek(id),
                                                  id, origin ? logic->GetStartStep(*origin) : 0,
                                                  origin ? logic->GetMaxStep(*origin) : 0);
    }
}

// The id is taken by value because the coroutine resumes after the loop that started it has moved
// on, when a reference into the schedule's entry might no longer hold.
Routine LocationEventSystem::InstallContent(std::string locationId) {
    co_await Get::Service<CDN::LoadingContentService>()->UpdateContent({locationId});
    // Checked again after the wait, since a finished update does not prove that the content
    // arrived. The HUD is refreshed only when it did.
    if (_contentManagerService->CheckLocationContentIsLoad(locationId, true))
        _locationEventRewardSystem->UpdateHud();
}

void LocationEventSystem::UpdateLocationTimers() {
    if (!_timeLimitedEventsSchedule) return;
    // Cleared before the test for an empty schedule, so that the calendar does not keep records of
    // events that are gone.
    _calendarEventModels.Clear();
    const auto events = _timeLimitedEventsSchedule->GetLocationEvents();
    if (events.IsEmpty()) return;
    const DateTime globalStart = _timeLimitedEventsSchedule->GlobalStartIntervalDate();
    const auto& active = Get::ViewVars().ActiveEventLocations.Value();
    for (const auto& location : events) {
        if (!IsStartDelayPassed()) continue;
        // The star requirement holds back only events the player is not in: a location on the
        // active list keeps its timer and calendar record even when the player falls short.
        if (!Qualifies(location->RequiredStars) && !active.Contains(location->EventId)) continue;
        EventCalendarModel record;
        _availabilityService->UpdateLocationTimers(globalStart, *location, record);
        _calendarEventModels.Add(std::move(record));
    }
}

void LocationEventSystem::CheckIsEventEnded(PlayerProgressData& progress, bool isLoadGame) {
    // A run waiting for its finish window stays queued, so this test keeps later passes from
    // handling it again and opening the window twice.
    if (!_timeLimitedEventsSchedule || !_expiredLocations.IsEmpty()) return;
    if (!NetworkTimeHelper::IsHaveNotCheatedTime()) return;

    const int now = Now();
    const auto& active = Get::ViewVars().ActiveEventLocations.Value();
    const auto events = _timeLimitedEventsSchedule->GetLocationEvents();
    for (const auto& model : SavedEventLocations(progress)) {
        // The lookup may find nothing, and the test below then stops before it reads the entry.
        // For a listed event the end itself counts as over: with a start of 1000 and a duration of
        // 600, it is still on at 1599 and expired at 1600.
        const auto location =
            events.FirstOrDefault([&](const auto& event) { return event->EventId == model->Id; });
        // A run of an event that the schedule no longer lists is over at once.
        const bool isExpired =
            !location ||
            (active.Contains(model->Id) &&
             now - DateTimeUtils::UnixTimeToLocalUnixTime(model->TimeLimitedData->StartEventTime,
                                                          location->IsLocalTime) >=
                 location->Duration);
        if (isExpired && !_expiredLocations.Contains(model)) _expiredLocations.Add(model);
    }
    // Called once the loop has gathered every ended run. This call takes the first, and
    // RemoveLocation works through the rest.
    if (!_expiredLocations.IsEmpty()) UpdateExpiredLocation(isLoadGame);
}

void LocationEventSystem::UpdateExpiredLocation(bool isLoadGame) {
    // A shared copy, not a reference into the queue, because RemoveLocation takes this entry out
    // while the model is still in use.
    const Shared<LocationModel> model = _expiredLocations.First();
    const std::string id = model->Id.value_or("");
    _availabilityService->UpdateLocationStatus(id, false);
    Get::ViewVars().ActiveEventLocations.Edit().Remove(id);

    PlayerProgressData& progress = *_progressSurfingService->Progress();
    if (isLoadGame) {
        // The offline credit needs the event's duration to find its end, so a run that the
        // schedule no longer lists gets none.
        const auto location = _timeLimitedEventsSchedule->GetLocationEvents().FirstOrDefault(
            [&](const auto& event) { return event->EventId == id; });
        if (location) {
            _offlineIncomeSystem->CheckOfflineBonusForCloseEvent(
                UtcEndOf(model->TimeLimitedData->StartEventTime, *location), *model);
        }
        // During loading it is enough to change the starting location. RemoveLocation then no
        // longer finds the player in the ended one and requests no travel of its own.
        if (progress.ActiveLocation == id) {
            const std::string best = _progressSurfingService->GetMaxUnlockedLocationId();
            if (_contentManagerService->CheckLocationContentIsLoad(best, false)) {
                progress.ActiveLocation = best;
            } else {
                // Start where the content is, and travel on once it has come.
                progress.ActiveLocation = Get::Settings().Economy->StartLocationId;
                // The destination is captured by value, as the callback can run after this method
                // has returned.
                _popupQueueService->RequestPopupShow(
                    PopupType::LoadingScreenWindow, {},
                    {this,
                     [best] { PublishOnView(EventRequestLocationTravel{.LocationId = best}); }},
                    0);
            }
        }
    }

    // A location without cached data counts as Regular when the finish window is chosen.
    const Shared<LocationInfo> info = _locationsCacheSystem->GetData(id);
    const PopupType finishType =
        EventUtils::GetFinishedEventPopupType(info ? info->LocationType : LocationType::Regular);
    const Handle<IPopup> window = finishType == PopupType::None
                                      ? nullptr
                                      : PopupManager::Instance()->GetPopupByType(finishType);

    // The finished window shows what is left to claim; the run goes once it closes. A location
    // without such a window, or never entered, goes at once.
    if (window && model->LastUnixTime != 0 && _locationEventRewardSystem->IsRewardAvailable(id)) {
        // Kept so that RemoveLocation can detach the handler added below.
        _finishPopup = window;
        window->OnClosePopup.Add(this, [this, model](PopupType) { RemoveLocation(model); });
        PublishOnView(EventRequestShowMilestoneEventWindow{
            .EventId = id, .IsForce = true, .IsEventExpired = false});
        // The run stays in the save and at the head of the queue until the window closes, and any
        // runs behind it wait too.
        return;
    }
    RemoveLocation(model);
}

// The model is taken by value because detaching the close handler may destroy the lambda that
// holds it, and the save and the queue let go of it further down.
void LocationEventSystem::RemoveLocation(Shared<LocationModel> model) {
    const std::string id = model->Id.value_or("");
    if (_finishPopup) _finishPopup->OnClosePopup.RemoveAllOf(this);
    _finishPopup = nullptr;
    // Published while the save still holds the run and its leaderboards.
    Publish(EventLocationEventFinished{.LocationModel = model});

    PlayerProgressData& progress = *_progressSurfingService->Progress();
    if (progress.ActiveLocation == id) {
        progress.ActiveLocation = _progressSurfingService->GetMaxUnlockedLocationId();
        PublishOnView(
            EventRequestLocationTravel{.LocationId = progress.ActiveLocation.value_or("")});
    }

    _availabilityService->UpdateLocationStatus(id, false);
    // The run and its leaderboards go in one save, so that no stored progress keeps boards of a
    // deleted run. With the entry gone, CreateLocationEvents may start the event anew.
    progress.Locations.Remove(id);
    progress.EventLeaderboards.RemoveAll([&](const auto& board) { return board->EventId == id; });
    _storageService->SaveProgress(true, false, "");

    // The origins are rebuilt from the save, so this has to follow the removal above.
    _locationEventRewardSystem->UpdateEventsData();
    // Must come before the next call, which takes the first entry and would otherwise get this
    // same run again. With A, B and C queued and only B having a window to show, A goes at once, B
    // waits for its window, and C goes when B's window closes.
    _expiredLocations.Remove(model);
    if (!_expiredLocations.IsEmpty()) UpdateExpiredLocation(false);
    _locationEventRewardSystem->UpdateEventsData();
    // Comes after the rebuild, so that the panel is bound to an origin chosen from the runs that
    // remain.
    _locationEventRewardSystem->UpdateHudButton();
}

void LocationEventSystem::OnLocationTravel(const EventLocationTravel& e) {
    const auto model = _progressSurfingService->Progress()->Locations.GetOr(e.ToLocationId);
    // Reports the start of a run only on the first visit: a positive LastUnixTime marks a location
    // entered before. Regular locations and ids without a save entry are ignored.
    if (!model || model->LocationType == LocationType::Regular || model->LastUnixTime > 0) return;
    const auto origin = _locationEventRewardSystem->GetViewOrigin(e.ToLocationId);
    const auto logic = Get::Service<LocationSpecialLogicService>();
    _analyticsService->Events->EventStart(model->TimeLimitedData->NumberOfWeek, e.ToLocationId,
                                          origin ? logic->GetStep(*origin) : 0,
                                          origin ? logic->GetMaxStep(*origin) : 0,
                                          EventLeaderboardModelExtensions::GetBucketAnalyticSource(
                                              origin ? origin->LeaderboardModel : nullptr));
}

} // namespace Source

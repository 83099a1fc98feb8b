/*
 * Keeps the saved event boards in step with the backend. Login, progress load, travel, a loaded or
 * completed location, a started event and a saved name lead to UpdateLeaderboard, which holds the
 * gate while it drops an expired board, starts the event, sends a new name and then the points.
 * The methods for those steps take no gate themselves. They share the name maps and the set of
 * lost boards, keyed by event id. Since a board can be replaced during a wait, an answer is
 * written only if its board is still the stored one.
 */
#include "online/api_event_leaderboard_service.h"

#include "backend_client/clients/game_events_client.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "events/leaderboards/event_leaderboard_provider_service.h"
#include "events/locations/location_special_logic.h"
#include "events/model/live_events.h"
#include "online/online_events.h"
#include "online/settings/backend_adapters.h"
#include "presentation/model/view_common_vars.h"
#include "state/balance/economy_utils.h"
#include "state/income/average_economics_service.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/offline/offline_income_system.h"
#include "state/offline/offline_income_timing_service.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "ui/calendar/date_time_utils.h"
#include "world/locations/location_special_logic_service.h"
#include "world/model/events/location_events.h"

namespace BackendApi {
namespace {

constexpr int LeaderboardNotFound = 404;
constexpr double SecondsPerHour = 3600;
constexpr const char* NoCalendarEntry = "Can't find locationTimeLimitedData of eventId: ";
constexpr const char* NoLocationModel = "Can't find location model of locationId: ";

DateTime TimeOf(std::int64_t unixTime) { return DateTimeUtils::UnixTimeToDateTime(unixTime); }

// Makes a missing text and an empty one compare as equal.
std::string Blank(const std::optional<std::string>& text) { return text.value_or(""); }

} // namespace

void ApiEventLeaderboardService::Init() {
    Service::Init();
    Subscribe(&ApiEventLeaderboardService::OnApiSdkInitialized);
}

void ApiEventLeaderboardService::OnApiSdkInitialized(const Events::EventApiSdkInitialized& e) {
    _gameEventsClient = ApiClientSdk::ClientServices::GameEvents::Create(e.ApiCredential);
    // Login and progress load may come in either order: each sets its flag and starts the full
    // update, which returns at once unless both flags are set, so the later of the two does the
    // work.
    Subscribe<Events::EventUserAuthorized>([this](const auto&) {
        _isAuthorized = true;
        Run(this, UpdateAllLeaderboardsAsync());
    });
    _progressStorageService = Get::Service<ProgressStorageService>();
    _progressSurfingService = Get::Service<ProgressSurfingService>();
    _averageEconomicsService = Get::Service<AverageEconomicsService>();
    _leaderboardProviderService = Get::Service<EventLeaderboardProviderService>();
    _offlineIncomeTimingService = Get::Service<OfflineIncomeTimingService>();
    _locationSpecialLogicService = Get::Service<LocationSpecialLogicService>();
    Subscribe(&ApiEventLeaderboardService::OnLocationLoaded);
    Subscribe<EventLocationCompleted>([this](const EventLocationCompleted& completed) {
        Run(this, UpdateLeaderboardAsync(completed.LocationId, false));
    });
    Subscribe<EventProgressLoaded>([this](const auto&) {
        _isProgressLoaded = true;
        Run(this, UpdateAllLeaderboardsAsync());
    });
    // Both ends of the journey are refreshed. With false, a place that has no board ends its
    // update early, so ordinary locations send nothing.
    Subscribe<EventLocationTravel>([this](const EventLocationTravel& travel) {
        Run(this, UpdateLeaderboardAsync(travel.FromLocationId, false));
        Run(this, UpdateLeaderboardAsync(travel.ToLocationId, false));
    });
    Subscribe<EventLocationEventStarted>([this](const EventLocationEventStarted& started) {
        OnLocationEventStarted(started.LocationId);
    });
    SubscribeOnView<EventSaveSchoolName>(
        [this](const EventSaveSchoolName& saved) { OnSchoolNameSaved(saved.SchoolName); });
}

// Only a fishing or wizardry place may create its board here. A missing model counts as an
// ordinary place, so an existing board is refreshed but none is made.
void ApiEventLeaderboardService::OnLocationLoaded(const EventLocationLoaded& e) {
    const bool isLeaderboard = e.Model && IsLeaderboardLocation(e.Model->LocationType);
    Run(this, UpdateLeaderboardAsync(e.Id, isLeaderboard));
}

void ApiEventLeaderboardService::OnLocationEventStarted(const std::string& locationId) {
    if (!IsLeaderboardLocation(locationId)) return;
    // Remembered even while the place has no name, because OnSchoolNameSaved may need it once the
    // player gives one. Until then the start of the event sends nothing.
    _eventId = locationId;
    if (!IsBlank(SchoolNameOf(*_eventId)) && !IsBlank(*_eventId))
        Run(this, UpdateLeaderboardAsync(*_eventId, true));
}

// The naming window is shown in the place that it names, so the place the player stands in wins
// over the event that started last.
void ApiEventLeaderboardService::OnSchoolNameSaved(const std::string& schoolName) {
    const std::string currentLocationId = Get::ViewVars().CurrentLocationId.Value();
    // With the player in an ordinary location, the name goes to the event that started last; if
    // none has started, it is stored under the current location's own id.
    const std::string eventId = IsLeaderboardLocation(currentLocationId)
                                    ? currentLocationId
                                    : _eventId.value_or(currentLocationId);
    _schoolNames.Set(eventId, schoolName);
    // Clearing the mark lets a name given anew go out even if the backend took the same one
    // before. If the board already shows that name, UpdateLeaderboard still skips the renaming.
    _namesTaken.Remove(eventId);
    if (!IsBlank(schoolName) && !IsBlank(eventId)) Run(this, UpdateLeaderboardAsync(eventId, true));
}

std::string ApiEventLeaderboardService::SchoolNameOf(const std::string& eventId) const {
    return _schoolNames.GetOr(eventId, "");
}

// Queries.

bool ApiEventLeaderboardService::IsLeaderboardLocation(const std::string& locationId) const {
    const Shared<LocationModel> location = GetLocationModel(locationId);
    return location && IsLeaderboardLocation(location->LocationType);
}

Shared<ApiEventLeaderboardService::EventLeaderboardModel>
ApiEventLeaderboardService::GetLeaderboard(const std::string& eventId) const {
    for (const auto& board :
         Get::Service<ProgressStorageService>()->ProgressData()->EventLeaderboards) {
        if (board && board->EventId == eventId) return board;
    }
    return nullptr;
}

Shared<LocationModel>
ApiEventLeaderboardService::GetLocationModel(const std::string& locationId) const {
    return Get::Service<ProgressStorageService>()->ProgressData()->Locations.GetOr(locationId);
}

// Fetched at first need and then kept. While the fetch yields nothing, each call tries again, so
// callers must be ready for null.
TimeLimitedEventsSchedule* ApiEventLeaderboardService::Schedule() {
    if (!_schedule) _schedule = EconomyUtils::GetEconomy<TimeLimitedEventsSchedule>();
    return _schedule.Get();
}

Shared<TimeLimitedLocationSettingData>
ApiEventLeaderboardService::FindLocationEvent(const std::string& eventId) {
    const TimeLimitedEventsSchedule* schedule = Schedule();
    if (!schedule) return nullptr;
    for (const auto& entry : schedule->GetLocationEvents()) {
        if (entry && entry->EventId == eventId) return entry;
    }
    return nullptr;
}

// The event id serves as the location id too: the calendar entry gives the length, the saved
// location the start. A start of 1000 with a duration of 600 gives (1000, 1600). Callers test for
// start <= 0, so a saved start of 0 counts as no run, just like -1.
std::pair<std::int64_t, std::int64_t>
ApiEventLeaderboardService::GetEventSchedule(const std::string& eventId) {
    const Shared<TimeLimitedLocationSettingData> entry = FindLocationEvent(eventId);
    if (!entry) {
        Log::Error(NoCalendarEntry + eventId);
        return {-1, -1};
    }
    const Shared<LocationModel> location = GetLocationModel(eventId);
    if (!location) {
        Log::Error(NoLocationModel + eventId);
        return {-1, -1};
    }
    const std::int64_t start = location->TimeLimitedData->StartEventTime;
    return {start, start + entry->Duration};
}

// Compares the board's end with the start of the run now saved. A board that ended at 1600 is
// expired once the start is 2000, but not while it is still 1000, so a finished run keeps its
// board until the next one begins. Without a valid start the board counts as expired.
bool ApiEventLeaderboardService::IsLeaderboardExpired(const EventLeaderboardModel& board) {
    const std::int64_t start = GetEventSchedule(board.EventId).first;
    return start <= 0 || board.EndDate < start;
}

// A resource not yet earned gives 0, while an unscheduled event gives no value. Relies on the
// service handle that OnApiSdkInitialized fills.
std::optional<int> ApiEventLeaderboardService::GetEventPoints(const std::string& eventId) {
    const Shared<TimeLimitedLocationSettingData> entry = FindLocationEvent(eventId);
    if (!entry) {
        Log::Error(NoCalendarEntry + eventId);
        return std::nullopt;
    }
    const Shared<LocationModel> location = _progressSurfingService->GetOrCreateLocation(eventId);
    return ToInt(
        location->TimeLimitedData->ResourcesCurrent.GetOr(entry->GoalData->ResourceType, 0));
}

std::optional<int> ApiEventLeaderboardService::GetOfflineEventPoints(const std::string& eventId) {
    const Shared<TimeLimitedLocationSettingData> entry = FindLocationEvent(eventId);
    if (!entry) return std::nullopt;
    const float perGameHour = _averageEconomicsService->CurrentAverageResourcesPerGameHour().GetOr(
        entry->GoalData->ResourceType, 0);
    // Turns the rate per game hour into one per real hour: 50 per game hour with a factor of 24
    // gives 1200.
    if (perGameHour > 0) return ToInt(perGameHour * Get::Settings().Gameplay->GameTimeFactor);
    // The averages are those of the loaded location, which is seldom the event's when the points
    // go out (at login, on leaving it), and the fishing estimate enters no fish into them. A rate
    // of 0 would have the backend rank a player who is away as earning nothing, while the game
    // credits the time away: so the rate is then what that credit counts.
    const Shared<LocationModel> location = GetLocationModel(eventId);
    const auto offline = Get::Service<OfflineIncomeSystem>();
    const std::optional<float> away =
        location && offline ? offline->EventPointsPerHourAway(*location) : std::nullopt;
    // A missing location, offline system or estimate ends as a rate of 0; only an unscheduled
    // event returns no value.
    return ToInt(away.value_or(0));
}

double ApiEventLeaderboardService::GetMaxOfflineDurationHours(const std::string& eventId) {
    const Shared<LocationModel> location = GetLocationModel(eventId);
    if (!location) {
        Log::Error(NoLocationModel + eventId);
        return 0;
    }
    // The limit depends on the location's type and keeps its fraction: 5400 seconds become 1.5
    // hours.
    return static_cast<double>(
               _offlineIncomeTimingService->FullOfflineSeconds(location->LocationType)) /
           SecondsPerHour;
}

// Backend work.

Task<bool> ApiEventLeaderboardService::CheckLeaderboardAvailableAsync(std::string eventId) {
    try {
        // Inert until the client has started.
        if (!_gameEventsClient) co_return false;
        const auto [start, end] = GetEventSchedule(eventId);
        if (start <= 0 || !_isAuthorized) co_return false;
        const auto result =
            co_await _gameEventsClient->CheckEventAsync(eventId, TimeOf(start), TimeOf(end));
        // Success alone decides; the content of the answer is not read.
        if (result.IsSuccess()) co_return true;
        if (result.IsFailure())
            ApiErrorExtensions::LogApiError(result.Error());
        else
            Log::Error("Out of range: result");
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
    co_return false;
}

// The strings are taken by value because the coroutine may read them after a suspension, when the
// caller's own may be gone. Updates asked for here are not follow-ups, so each may be followed by
// one restart.
Task<> ApiEventLeaderboardService::UpdateLeaderboardAsync(std::string eventId,
                                                          bool createIfNotExists,
                                                          std::optional<std::string> eventName) {
    co_await UpdateLeaderboard(std::move(eventId), createIfNotExists, std::move(eventName), false);
}

// The steps depend on their order: an expired board must go before the check for a missing one,
// and the player must have been entered in the event before a name or points are sent. The client
// is tested before the gate because the handles used below are filled together with it.
Task<> ApiEventLeaderboardService::UpdateLeaderboard(std::string eventId, bool createIfNotExists,
                                                     std::optional<std::string> eventName,
                                                     bool isFollowUp) {
    if (!_gameEventsClient) co_return;
    Gate::Permit permit = co_await _semaphore.Enter();
    try {
        Shared<EventLeaderboardModel> board = _leaderboardProviderService->GetLeaderboard(eventId);
        if (!board && !createIfNotExists) co_return;
        // A board of an earlier run gives way to one of this run, asked or not.
        if (board && IsLeaderboardExpired(*board)) {
            _leaderboardProviderService->RemoveLeaderboard(eventId);
            board = nullptr;
        }
        if (!board || board->PlayerId <= 0) {
            // The start may create the board or have it rewritten from the answer, so it is looked
            // up again. It is still missing when the event has no current run, and the update ends
            // there.
            co_await StartEventAsync(eventId, eventName);
            board = _leaderboardProviderService->GetLeaderboard(eventId);
            if (!board) {
                Log::Error("Can't find leaderboard for eventId: " + eventId);
                co_return;
            }
        }
        const std::string schoolName = SchoolNameOf(eventId);
        // A name goes out only if it differs from the board's and was not taken before. Say the
        // backend took "Oak" and another device then made it "Elm": the board shows "Elm", but the
        // taken name is still "Oak", so nothing is sent.
        if (createIfNotExists && !IsBlank(schoolName) && schoolName != Blank(board->SchoolName) &&
            _namesTaken.GetOr(eventId, "") != schoolName) {
            // The board gets the name first, because UpdateSchoolNameAsync sends the one that the
            // board holds.
            _leaderboardProviderService->UpdatePlayerName(board, schoolName);
            co_await UpdateSchoolNameAsync(board);
        }
        const std::optional<int> points = GetEventPoints(board->EventId);
        // No value and 0 are treated alike and not sent, which also makes *points valid inside the
        // branch.
        if (points.value_or(0) != 0) {
            co_await UpdateLeaderboardAsync(board->EventId, eventName, board->StartDate,
                                            board->EndDate, *points,
                                            GetOfflineEventPoints(board->EventId).value_or(0),
                                            GetMaxOfflineDurationHours(board->EventId));
        }
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
    // The follow-up enters the same gate, so keeping the permit would leave it waiting for this
    // very update. A caught exception also passes through here. The lost mark is removed before
    // isFollowUp is looked at: a second loss clears its mark but starts nothing more, which bounds
    // the recursion at one.
    permit.reset();
    // A board that the backend lost is started afresh once, after this update has let go.
    if (_lostBoards.Remove(eventId) && !isFollowUp)
        co_await UpdateLeaderboard(eventId, true, eventName, true);
}

// Creates the board on the device first, then picks a name: the board's own, else the player's,
// else the event name, else a random one from the location's logic. The board is made before the
// name and login checks, so UpdateLeaderboard can find one even when nothing was sent.
Task<> ApiEventLeaderboardService::StartEventAsync(std::string eventId,
                                                   std::optional<std::string> eventName) {
    const auto [start, end] = GetEventSchedule(eventId);
    if (start <= 0) co_return;
    const std::string schoolName = SchoolNameOf(eventId);
    const Shared<EventLeaderboardModel> board =
        _leaderboardProviderService->CreateDefaultLeaderboard(eventId, schoolName, start, end);

    std::string playerName = Blank(board->SchoolName);
    if (IsBlank(playerName)) playerName = schoolName;
    if (IsBlank(playerName)) playerName = Blank(eventName);
    if (IsBlank(playerName)) {
        const Shared<LocationModel> location = GetLocationModel(eventId);
        const auto logic = _locationSpecialLogicService->GetSpecialLogic(
            location ? location->LocationType : LocationType::Regular);
        if (logic) playerName = logic->GetRandomUserEventName();
    }
    // The backend shows every player under some name.
    if (IsBlank(playerName)) co_return;

    _leaderboardProviderService->UpdatePlayerName(board, playerName);
    // Without a login the named board simply stays on the device. While its PlayerId is 0 or less,
    // later updates come back to this method and try again.
    if (!_isAuthorized) co_return;
    const auto result = co_await _gameEventsClient->StartEventAsync(
        eventId, playerName, TimeOf(board->StartDate), TimeOf(board->EndDate));
    if (result.IsSuccess()) {
        // Only the player's own name is marked, not a fallback, so a name given later is still
        // sent. If the player renames the place during the wait, the mark holds the older name and
        // does not hold back the new one.
        if (playerName == schoolName) _namesTaken.Set(eventId, schoolName);
        // A success may carry no board, and then there is nothing to write.
        if (result.Value() && IsStillStored(board, eventId))
            _leaderboardProviderService->UpdateLeaderboard(eventId, *result.Value());
    } else if (result.IsFailure()) {
        ApiErrorExtensions::LogApiError(result.Error());
    } else {
        Log::Error("Out of range: result");
    }
}

// Sends the name with the dates of the current run, taken from the saved location and the
// calendar. The data checks come before the login check, so missing data is logged even when the
// player is not logged in.
Task<> ApiEventLeaderboardService::UpdateSchoolNameAsync(Shared<EventLeaderboardModel> board) {
    const Shared<LocationModel> location = GetLocationModel(board->EventId);
    if (!location) co_return Log::Error(NoLocationModel + board->EventId);
    const Shared<TimeLimitedLocationSettingData> entry = FindLocationEvent(board->EventId);
    if (!entry) co_return Log::Error(NoCalendarEntry + board->EventId);
    if (IsBlank(Blank(board->SchoolName))) co_return Log::Error("SchoolName name isn't defined");
    if (!_isAuthorized) co_return;
    const std::int64_t start = location->TimeLimitedData->StartEventTime;
    // Whatever the answer, the name stays as the player chose it. Once taken, it is not sent again
    // over a name that the player's other devices give later.
    const std::string name = *board->SchoolName;
    const auto result = co_await _gameEventsClient->UpdateEventAsync(
        board->EventId, name, TimeOf(start), TimeOf(start + entry->Duration));
    // The name is read again after the wait: if the player has given another meanwhile,
    // OnSchoolNameSaved has cleared the mark, and this older name must not set it.
    if (result.IsSuccess() && SchoolNameOf(board->EventId) == name)
        _namesTaken.Set(board->EventId, name);
}

Task<> ApiEventLeaderboardService::UpdateLeaderboardAsync(
    std::string eventId, std::optional<std::string> /*eventName*/, std::int64_t startDate,
    std::int64_t endDate, int scores, int offlineScoresPerHour, double maxOfflineDurationHours) {
    if (!_isAuthorized) co_return;
    // Held before the wait, so that the answer can be matched with the board the points were sent
    // for.
    const Shared<EventLeaderboardModel> sent = _leaderboardProviderService->GetLeaderboard(eventId);
    const auto result = co_await _gameEventsClient->UpdateLeadearboardAsync(
        eventId, TimeOf(startDate), TimeOf(endDate), scores, offlineScoresPerHour,
        maxOfflineDurationHours);
    if (result.IsSuccess()) {
        // The board held at sending must have the dates that were sent and must still be stored.
        // If a board for 1000 to 1600 gives way to one for 2000 to 2600 during the wait, the
        // answer is dropped instead of ranking the new run.
        if (result.Value() && sent && sent->StartDate == startDate && sent->EndDate == endDate &&
            IsStillStored(sent, eventId))
            _leaderboardProviderService->UpdateLeaderboard(eventId, *result.Value());
    } else if (result.IsFailure()) {
        ApiErrorExtensions::LogApiError(result.Error());
        // Only Not Found drops the board; after other errors it stays for the next update. The
        // removal names the run by its dates, and the mark is picked up by UpdateLeaderboard once
        // it has released the gate.
        if (result.Error().ResponseCode == LeaderboardNotFound) {
            _leaderboardProviderService->RemoveLeaderboard(eventId, startDate, endDate);
            _lostBoards.Add(eventId);
        }
    } else {
        Log::Error("Out of range: result");
    }
}

// An answer ranks the run that it was asked for. When the board of that run gave way meanwhile (the
// run ended, the next began, or a cloud copy brought another), the answer is an old run's.
bool ApiEventLeaderboardService::IsStillStored(const Shared<EventLeaderboardModel>& board,
                                               const std::string& eventId) const {
    // Compares the pointers, not the contents: another board object for the same event counts as a
    // replacement, even with equal dates.
    if (_leaderboardProviderService->GetLeaderboard(eventId) == board) return true;
    Log::Info("The answer for the board of " + eventId + " came after its run gave way");
    return false;
}

// Awaits the events one after another, so between two of them an update from elsewhere can take
// its turn at the gate.
Task<> ApiEventLeaderboardService::UpdateAllLeaderboardsAsync() {
    if (!IsActive()) co_return;
    // A copy: the save may be replaced while the updates run.
    const List<Shared<LocationModel>> locations =
        _progressStorageService->ProgressData()->Locations.Values();
    for (const Shared<LocationModel>& location : locations) {
        if (!location || !IsLeaderboardLocation(location->LocationType)) continue;
        const auto logic = _locationSpecialLogicService->GetSpecialLogic(location->LocationType);
        // The event name is the fallback that StartEventAsync uses when neither the board nor the
        // player gives one. A location whose logic is missing or names no event is skipped.
        const std::optional<std::string> eventName = logic ? logic->GetEventName() : std::nullopt;
        if (!eventName) continue;
        co_await UpdateLeaderboardAsync(location->Id.value_or(""), true, eventName);
    }
}

} // namespace BackendApi

// The player's side of the rankings of the fishing and wizardry events, which the backend keeps in
// buckets of players. It starts an event on the backend, sends the player's points with what they
// earn offline, renames the player's entry, and writes every board that the backend answers into
// the saved leaderboards, from which the event windows draw. Nothing happens until the backend
// client has started, and nothing is sent before the player has logged in.
#pragma once

#include "core/services/service.h"
#include "engine/async/completion.h"
#include "world/model/location_type.h"

namespace ApiClientSdk::Interfaces {
class IGameEventsApiClient;
}

namespace Source {
class AverageEconomicsService;
class EventLeaderboardProviderService;
class LocationSpecialLogicService;
class OfflineIncomeTimingService;
class ProgressStorageService;
class ProgressSurfingService;
class TimeLimitedEventsSchedule;
struct EventLocationLoaded;
struct LocationModel;
struct TimeLimitedLocationSettingData;
namespace WizardryEvent {
struct EventLeaderboardModel;
}
} // namespace Source

namespace BackendApi {

namespace Events {
struct EventApiSdkInitialized;
}

class ApiEventLeaderboardService : public Source::Service {
public:
    using EventLeaderboardModel = Source::WizardryEvent::EventLeaderboardModel;

    void Init() override;

    static bool IsLeaderboardLocation(LocationType type) {
        return type == LocationType::FishingEvent || type == LocationType::WizardryEvent;
    }
    // False when there is no saved location of that id.
    bool IsLeaderboardLocation(const std::string& locationId) const;
    // Logged in, and the progress is loaded.
    bool IsActive() const { return _isAuthorized && _isProgressLoaded; }
    // The first saved board of the event, or none.
    Shared<EventLeaderboardModel> GetLeaderboard(const std::string& eventId) const;
    // Unix seconds of the current run of the event; (-1, -1) when it is not scheduled or has no
    // saved location.
    std::pair<std::int64_t, std::int64_t> GetEventSchedule(const std::string& eventId);
    // Left from an earlier run of its event, or from an event that is no longer scheduled.
    bool IsLeaderboardExpired(const EventLeaderboardModel& board);
    // The player's points in the event; none when it is not scheduled.
    std::optional<int> GetEventPoints(const std::string& eventId);
    // What the location loaded now produces of the event's resource per real hour.
    std::optional<int> GetOfflineEventPoints(const std::string& eventId);
    double GetMaxOfflineDurationHours(const std::string& eventId);
    Shared<Source::LocationModel> GetLocationModel(const std::string& locationId) const;

    // Whether the event can be played online: false without a login, a schedule or an answer.
    Task<bool> CheckLeaderboardAvailableAsync(std::string eventId);
    // Brings the event's board up to date with the backend: drops an expired board, starts the
    // event when the backend has not placed the player yet (and, without a board, only when
    // `createIfNotExists`), renames the player and sends their points. Updates run one at a time;
    // none fails towards its caller.
    Task<> UpdateLeaderboardAsync(std::string eventId, bool createIfNotExists,
                                  std::optional<std::string> eventName = std::nullopt);
    Task<> StartEventAsync(std::string eventId, std::optional<std::string> eventName);
    Task<> UpdateSchoolNameAsync(Shared<EventLeaderboardModel> board);
    Task<> UpdateAllLeaderboardsAsync();
    // Sends the points. A board that the backend no longer knows is dropped, and a fresh update of
    // its event follows the running one.
    Task<> UpdateLeaderboardAsync(std::string eventId, std::optional<std::string> eventName,
                                  std::int64_t startDate, std::int64_t endDate, int scores,
                                  int offlineScoresPerHour, double maxOfflineDurationHours);

private:
    void OnApiSdkInitialized(const Events::EventApiSdkInitialized& e);
    void OnLocationLoaded(const Source::EventLocationLoaded& e);
    void OnLocationEventStarted(const std::string& locationId);
    void OnSchoolNameSaved(const std::string& schoolName);
    // Empty until the player names that event's place in this run.
    std::string SchoolNameOf(const std::string& eventId) const;
    Task<> UpdateLeaderboard(std::string eventId, bool createIfNotExists,
                             std::optional<std::string> eventName, bool isFollowUp);
    Shared<Source::TimeLimitedLocationSettingData> FindLocationEvent(const std::string& eventId);
    // Whether that board is still the one stored for the event, when its answer comes.
    bool IsStillStored(const Shared<EventLeaderboardModel>& board,
                       const std::string& eventId) const;
    Source::TimeLimitedEventsSchedule* Schedule();

    Gate _semaphore;
    Shared<ApiClientSdk::Interfaces::IGameEventsApiClient> _gameEventsClient;
    Handle<Source::ProgressStorageService> _progressStorageService;
    Handle<Source::ProgressSurfingService> _progressSurfingService;
    Handle<Source::AverageEconomicsService> _averageEconomicsService;
    Handle<Source::EventLeaderboardProviderService> _leaderboardProviderService;
    Handle<Source::OfflineIncomeTimingService> _offlineIncomeTimingService;
    Handle<Source::LocationSpecialLogicService> _locationSpecialLogicService;
    Shared<Source::TimeLimitedEventsSchedule> _schedule;
    bool _isAuthorized = false;
    bool _isProgressLoaded = false;
    // The last name that the player gave to each event's place, by event id.
    Map<std::string, std::string> _schoolNames;
    // Of those names, the ones that the backend took, by event id. The player's other devices may
    // rename the player since, and the board then shows their name: a name taken once is not sent
    // again over theirs, only one that the player gives anew.
    Map<std::string, std::string> _namesTaken;
    std::optional<std::string> _eventId;
    // Events whose board the backend answered as unknown, to be started afresh.
    Set<std::string> _lostBoards;
};

} // namespace BackendApi

namespace Source {
using BackendApi::ApiEventLeaderboardService;
}

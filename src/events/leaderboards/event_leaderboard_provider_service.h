// The last known rankings of the leaderboard events, kept in the save so that the event windows can
// show them offline and the final reward can be decided from them. The synchronisation with the
// backend may call in from a worker thread, so every access to the saved boards takes one lock.
#pragma once

#include "backend_client/records/worker.h"
#include "core/services/service.h"
#include "events/model/event_save_records.h"

#include <mutex>

namespace Source {

class ProgressStorageService;

class EventLeaderboardProviderService : public Service {
public:
    void Init() override;

    // The live saved board, not a copy; none when the save has none for the event.
    Shared<WizardryEvent::EventLeaderboardModel> GetLeaderboard(const std::string& eventId) const;
    bool IsLeaderboardHasServerConnection(const std::string& eventId) const;
    // The board of one player, until the server answers; the existing board when there is one.
    Shared<WizardryEvent::EventLeaderboardModel>
    CreateDefaultLeaderboard(const std::string& eventId, const std::string& playerName,
                             std::int64_t startDate, std::int64_t endDate);
    void UpdatePlayerName(const Shared<WizardryEvent::EventLeaderboardModel>& leaderboardModel,
                          const std::string& playerName);
    // Replaces the board's rows with the server's answer; nothing without a board for the event.
    void
    UpdateLeaderboard(const std::string& eventId,
                      const Corvane::Domain::Worker::EventLeaderboardViewModel<
                          Corvane::Domain::Worker::GameEventResultViewModel>& leaderboardViewModel);
    void RemoveLeaderboard(const std::string& eventId);
    // Only the board of that period.
    void RemoveLeaderboard(const std::string& eventId, std::int64_t startDate,
                           std::int64_t endDate);

private:
    List<Shared<WizardryEvent::EventLeaderboardModel>>& Boards() const;

    mutable std::recursive_mutex _locker;
    Handle<ProgressStorageService> _progressStorageService;
};

// The read-side rules of a saved board.
namespace EventLeaderboardModelExtensions {

constexpr TimeSpan FreshFor = TimeSpan::Of(0, 0, 5, 0);

// The server has answered for it.
bool IsLeaderboardHasServerConnection(const Shared<WizardryEvent::EventLeaderboardModel>& model);
// Updated less than five minutes ago, by the device's UTC clock.
bool IsLeaderboardUpToDate(const WizardryEvent::EventLeaderboardModel& model);
// Another player's score as it will stand at `timestamp`, counting what they earn offline.
int GetScoresWithOfflineCorrection(const WizardryEvent::LeaderboardPosition& position,
                                   DateTime timestamp);
// 1 for the top row; 0 when the player has no row.
int GetPlayerPosition(const WizardryEvent::EventLeaderboardModel& model);
// The bucket's tag in analytics; empty without a board.
std::string GetBucketAnalyticSource(const Shared<WizardryEvent::EventLeaderboardModel>& model);
// A UTC file time: 100-nanosecond steps since the start of 1601.
DateTime FromFileTimeUtc(std::int64_t fileTime);
std::int64_t ToFileTimeUtc(DateTime time);

} // namespace EventLeaderboardModelExtensions

} // namespace Source

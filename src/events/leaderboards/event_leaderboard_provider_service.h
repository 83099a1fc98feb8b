// The last known rankings of the leaderboard events, kept in the save.
#pragma once

#include "core/services/service.h"
#include "events/model/event_save_records.h"

namespace Source {

// TODO(events): making, renaming, filling and removing the boards.
class EventLeaderboardProviderService : public Service {
public:
    // None when the save has no board for the event.
    Shared<WizardryEvent::EventLeaderboardModel> GetLeaderboard(const std::string& eventId) const;
    bool IsLeaderboardHasServerConnection(const std::string& eventId) const;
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
// The bucket's tag in analytics; empty without a board.
std::string GetBucketAnalyticSource(const Shared<WizardryEvent::EventLeaderboardModel>& model);
// A UTC file time: 100-nanosecond steps since the start of 1601.
DateTime FromFileTimeUtc(std::int64_t fileTime);

} // namespace EventLeaderboardModelExtensions

} // namespace Source

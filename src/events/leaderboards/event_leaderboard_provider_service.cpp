#include "events/leaderboards/event_leaderboard_provider_service.h"

#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"

namespace Source {

Shared<WizardryEvent::EventLeaderboardModel>
EventLeaderboardProviderService::GetLeaderboard(const std::string& eventId) const {
    const auto& progress = Get::Service<ProgressStorageService>()->ProgressData();
    if (!progress) return nullptr;
    return progress->EventLeaderboards.FirstOrDefault(
        [&](const auto& board) { return board && board->EventId == eventId; });
}

bool EventLeaderboardProviderService::IsLeaderboardHasServerConnection(
    const std::string& eventId) const {
    return EventLeaderboardModelExtensions::IsLeaderboardHasServerConnection(
        GetLeaderboard(eventId));
}

namespace EventLeaderboardModelExtensions {

bool IsLeaderboardHasServerConnection(const Shared<WizardryEvent::EventLeaderboardModel>& model) {
    return model && model->PlayerId > 0;
}

DateTime FromFileTimeUtc(std::int64_t fileTime) {
    return DateTime(DateTime(1601, 1, 1).Ticks() + fileTime, DateTimeKind::Utc);
}

bool IsLeaderboardUpToDate(const WizardryEvent::EventLeaderboardModel& model) {
    return FromFileTimeUtc(model.LastUpdateTimestamp) + FreshFor >= DateTime::UtcNow();
}

int GetScoresWithOfflineCorrection(const WizardryEvent::LeaderboardPosition& position,
                                   DateTime timestamp) {
    if (position.LastUpdateTime > timestamp) return position.Scores;
    const double hours = (timestamp - position.LastUpdateTime).TotalHours();
    return position.Scores + static_cast<int>(hours * position.OfflineScoresPerHour);
}

std::string GetBucketAnalyticSource(const Shared<WizardryEvent::EventLeaderboardModel>& model) {
    if (!model) return {};
    return Format("{0}_{1}", model->BucketId, model->BucketConfigId);
}

} // namespace EventLeaderboardModelExtensions

} // namespace Source

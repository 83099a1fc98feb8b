#include "events/model/event_save_records.h"

#include "engine/data/codec.h"

namespace Source {

void TimeLimitedLocationData::Describe(Fields& fields) {
    fields("ResourcesCurrent", ResourcesCurrent);
    fields("ResourcesSold", ResourcesSold);
    fields("RewardItemStates", RewardItemStates);
    fields("StartEventTime", StartEventTime);
    fields("NumberOfWeek", NumberOfWeek);
    fields("CustomEventKey", CustomEventKey);
    fields("PiggyBankModel", PiggyBankModel);
}

void TLEModel::Describe(Fields& fields) {
    fields("EventPoints", EventPoints);
    fields("StartEventTime", StartEventTime);
    fields("UnlockedPieces", UnlockedPieces);
    fields("RewardItemStates", RewardItemStates);
    fields("SpecialEventType", SpecialEventType);
    fields("NumberOfWeek", NumberOfWeek);
    fields("BoardPoints", BoardPoints);
}

} // namespace Source

namespace Source::WizardryEvent {

void LeaderboardPosition::Describe(Fields& fields) {
    fields("PlayerId", PlayerId);
    fields("SchoolName", SchoolName);
    fields("Scores", Scores);
    fields("OfflineScoresPerHour", OfflineScoresPerHour);
    fields("IsSelf", IsSelf);
    fields("LastUpdateTime", LastUpdateTime);
}

void EventLeaderboardModel::Describe(Fields& fields) {
    fields("EventId", EventId);
    fields("PlayerId", PlayerId);
    fields("BucketId", BucketId);
    fields("BucketSize", BucketSize);
    fields("SchoolName", SchoolName);
    fields("Leaderboard", Leaderboard);
    fields("Timestamp", LastUpdateTimestamp);
    fields("StartDate", StartDate);
    fields("EndDate", EndDate);
    fields("BucketConfigId", BucketConfigId);
}

} // namespace Source::WizardryEvent

/*
 * Lists, for each saved event record, the fields that are handed to `Fields`. A member left out of
 * its `Describe` is not passed on, so a new one must be added here as well as in the struct.
 */
#include "events/model/event_save_records.h"

#include "engine/data/codec.h"

namespace Source {

void TimeLimitedLocationData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ResourcesCurrent, ResourcesSold, RewardItemStates, StartEventTime,
                    NumberOfWeek, CustomEventKey, PiggyBankModel);
}

void TLEModel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, EventPoints, StartEventTime, UnlockedPieces, RewardItemStates,
                    SpecialEventType, NumberOfWeek, BoardPoints);
}

} // namespace Source

namespace Source::WizardryEvent {

void LeaderboardPosition::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, PlayerId, SchoolName, Scores, OfflineScoresPerHour, IsSelf,
                    LastUpdateTime);
}

void EventLeaderboardModel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, EventId, PlayerId, BucketId, BucketSize, SchoolName, Leaderboard);
    // Goes under the key "Timestamp" rather than the member's own name, which is why it stands
    // outside the macro and splits the list in two.
    fields("Timestamp", LastUpdateTimestamp);
    HARTHOLD_FIELDS(fields, StartDate, EndDate, BucketConfigId);
}

} // namespace Source::WizardryEvent

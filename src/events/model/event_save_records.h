// What the save keeps of live events. Start and end times are Unix seconds.
#pragma once

#include "events/model/special_event_type.h"
#include "features/model/feature_save_records.h"
#include "state/model/currency_type.h"
#include "state/model/rewards/reward_type.h"

namespace Source {

// The state of an event location.
struct TimeLimitedLocationData {
    void Describe(Fields& fields);

    Map<ResourceType, float> ResourcesCurrent;
    Map<ResourceType, float> ResourcesSold;
    // By the milestone's index.
    Map<int, RewardItemState> RewardItemStates;
    int StartEventTime = 0;
    int NumberOfWeek = 0;
    Map<std::string, std::string> CustomEventKey;
    Shared<Source::PiggyBankModel> PiggyBankModel = Make<Source::PiggyBankModel>();
};

// The state of a special event.
struct TLEModel {
    void Describe(Fields& fields);

    int EventPoints = 0;
    int StartEventTime = 0;
    List<int> UnlockedPieces;
    Map<int, RewardItemState> RewardItemStates;
    Source::SpecialEventType SpecialEventType{};
    int NumberOfWeek = 0;
    // Of a merge event: the points of its board that `EventPoints` holds, as "<the board's
    // mark>:<points>". A board written with more, as a game ended between the board's write and
    // the progress's leaves it, pays the rest at the next start. Older saves have none.
    std::optional<std::string> BoardPoints;
};

} // namespace Source

namespace Source::WizardryEvent {

struct LeaderboardPosition {
    void Describe(Fields& fields);

    std::int64_t PlayerId = 0;
    std::optional<std::string> SchoolName;
    int Scores = 0;
    int OfflineScoresPerHour = 0;
    bool IsSelf = false;
    DateTime LastUpdateTime;
};

struct EventLeaderboardModel {
    void Describe(Fields& fields);

    std::string EventId;
    // 0 until the backend has answered.
    std::int64_t PlayerId = 0;
    std::int64_t BucketId = 0;
    int BucketSize = 0;
    std::optional<std::string> SchoolName;
    List<Shared<LeaderboardPosition>> Leaderboard;
    std::int64_t LastUpdateTimestamp = 0;
    std::int64_t StartDate = 0;
    std::int64_t EndDate = 0;
    std::int64_t BucketConfigId = 0;
};

} // namespace Source::WizardryEvent

// Facts about the player's save.
#pragma once

#include "core/events/event_base.h"

namespace Source {

class RewardDataEntity;
struct PlayerProgressData;

// Sent in time slices: at boot, when a cloud copy replaces the save, and after a prestige rank-up.
struct EventProgressLoaded : EventBase {
    Shared<PlayerProgressData> Progress;
};

struct EventNewProgressCreated : EventBase {
    Shared<PlayerProgressData> Progress;
};

// Validating the save found that the player is owed something.
struct EventRefundCurrency : EventBase {
    Shared<RewardDataEntity> RefundReward;
    std::string RefundTextKey;
};

// The time of the claim is stored under `SaveTimeKey`.
struct EventTimeBonusClaimed : EventBase {
    std::int64_t DailyBonusClaimUnixTime = 0;
    std::string SaveTimeKey;
    std::string Source;
    bool IsNeedSave = true;
};

} // namespace Source

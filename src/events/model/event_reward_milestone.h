// One step of a live event's reward ladder, with the state of its reward.
#pragma once

#include "core/observables/event_variable.h"
#include "state/model/balance/event_economies.h"
#include "state/model/rewards/reward_type.h"

namespace Source {

struct EventRewardMilestone : Object {
    MilestoneRewardData RewardData;
    EventVariable<Source::RewardItemState> RewardItemState;
    // 0 for the first milestone.
    int PreviousMilestoneRequirement = 0;
    int MilestoneId = 0;
};

struct EventLocationRewardMilestone : EventRewardMilestone {
    std::string LocationId;
};

} // namespace Source

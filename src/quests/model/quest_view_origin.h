// What the quest log shows of one live task.
#pragma once

#include "core/observables/event_variable.h"
#include "quests/model/quest_data.h"

namespace Source {

class QuestViewOrigin {
public:
    explicit QuestViewOrigin(Shared<QuestTaskData> data) : Data(std::move(data)) {}

    const Shared<QuestTaskData> Data;
    EventVariable<RewardItemState> RewardState{RewardItemState::NotClaimed};
    EventVariable<int> Progress;
};

} // namespace Source

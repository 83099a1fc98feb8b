// What the save keeps of quests.
#pragma once

#include "state/model/rewards/reward_type.h"

namespace Source {

// The quest books of one location.
struct QuestBookProtoMember {
    void Describe(Fields& fields);

    // Optional, so that having completed no book is distinct from any id.
    std::optional<std::string> LastCompletedQuestBook;
    bool IsStartStoryWatched = false;
    Map<std::string, RewardItemState> QuestStates;
    int QuestBookStartSessionNumber = 0;
    std::optional<std::string> ActiveQuestBook;
};

// The current and the previous id are both optional, so a record can exist before either quest
// does.
struct StoryQuestProtoMember {
    void Describe(Fields& fields);

    std::optional<std::string> CurrentStoryQuestID;
    bool StoryQuestCompleted = false;
    std::optional<std::string> PrevStoryQuestID;
};

struct QuestLogModel {
    void Describe(Fields& fields);

    List<std::string> CompletedTasks;
    List<std::string> UnclaimedRewardTasks;
    // The records are shared objects, so code that holds one sees later changes to it without
    // looking it up again.
    Map<std::string, Shared<StoryQuestProtoMember>> StoryQuestData;
};

} // namespace Source

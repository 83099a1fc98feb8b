#include "quests/model/quest_save_records.h"

#include "engine/data/codec.h"

namespace Source {

void QuestBookProtoMember::Describe(Fields& fields) {
    fields("LastCompletedQuestBook", LastCompletedQuestBook);
    fields("IsStartStoryWatched", IsStartStoryWatched);
    fields("QuestStates", QuestStates);
    fields("QASSN", QuestBookStartSessionNumber);
    fields("AQB", ActiveQuestBook);
}

void StoryQuestProtoMember::Describe(Fields& fields) {
    fields("CurrentStoryQuestID", CurrentStoryQuestID);
    fields("StoryQuestCompleted", StoryQuestCompleted);
    fields("PrevStoryQuestID", PrevStoryQuestID);
}

void QuestLogModel::Describe(Fields& fields) {
    fields("CompletedTasks", CompletedTasks);
    fields("UnclaimedRewardTasks", UnclaimedRewardTasks);
    fields("StoryQuestData", StoryQuestData);
}

} // namespace Source

/*
 * Lists what is saved for quest books, story quests and the quest log.
 */
#include "quests/model/quest_save_records.h"

#include "engine/data/codec.h"

namespace Source {

void QuestBookProtoMember::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LastCompletedQuestBook, IsStartStoryWatched, QuestStates);
    // These two keys differ from their member names. Saves already written hold these strings, so
    // a changed key would no longer find its value.
    fields("QASSN", QuestBookStartSessionNumber);
    fields("AQB", ActiveQuestBook);
}

void StoryQuestProtoMember::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, CurrentStoryQuestID, StoryQuestCompleted, PrevStoryQuestID);
}

void QuestLogModel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, CompletedTasks, UnclaimedRewardTasks, StoryQuestData);
}

} // namespace Source

// Turns a quest's balance record into the live task of its kind.
#pragma once

#include "quests/tasks/quest_task.h"

namespace Source::QuestTaskFactory {

// None for a task type that has no kind.
Shared<IQuestTask> CreateQuestTask(const Shared<QuestTaskData>& data);

} // namespace Source::QuestTaskFactory

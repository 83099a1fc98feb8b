// What happens to quests, and the requests of the quest log.
#pragma once

#include "core/events/event_base.h"

namespace Source {

struct QuestBookData;
struct QuestTaskData;

struct EventQuestTaskStarted : EventBase {
    std::string QuestTaskId;
};

// A task became claimable for the first time.
struct EventQuestCompleted : EventBase {
    Shared<QuestTaskData> Quest;
    // Its goal was met before its book opened.
    bool IsInstantlyCompleted = false;
};

struct EventQuestTaskClaim : EventBase {
    Shared<QuestTaskData> Quest;
    Shared<QuestBookData> QuestBook;
};

struct EventRequestClaimQuestReward : EventBase {
    std::string QuestID;
};

struct EventRequestClaimQuestBookReward : EventBase {
    std::string QuestBookId;
};

struct EventRequestRedirectToQuestTask : EventBase {
    std::string QuestID;
    bool IsTutor = false;
};

} // namespace Source

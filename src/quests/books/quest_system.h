// Keeps the loaded location's active quest book: runs its tasks, remembers their states in the
// save, pays their rewards, and opens the next book when this one is claimed.
#pragma once

#include "core/services/service.h"
#include "quests/model/quest_data.h"
#include "quests/model/quest_events.h"

namespace Source {

class IQuestTask;
class LocationEconomy;
class QuestBook;
struct EventLocationLoaded;
struct EventTutorialModuleCompleted;

class QuestSystem : public Service {
public:
    void Init() override;

    // None when the location has no books left.
    const Shared<QuestBook>& ActiveQuestBook() const { return _activeQuestBook; }
    void SetActiveQuestBook(Shared<QuestBook> book);
    // None for an id that the loaded location does not have.
    Shared<QuestTaskData> GetQuestTaskInfo(const std::string& id) const {
        return _quests.GetOr(id);
    }

private:
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnTutorialModuleCompleted(const EventTutorialModuleCompleted& e);
    void OnTaskCompleted(const Shared<IQuestTask>& task, bool instantly);
    void ClaimQuest(const EventRequestClaimQuestReward& e);
    void ClaimQuestBook(const EventRequestClaimQuestBookReward& e);
    void Redirect(const EventRequestRedirectToQuestTask& e);

    void LoadQuestTasksData(const LocationEconomy& economy);
    bool TryCreateNewQuestBook();
    Shared<QuestBookData> NextQuestBook() const;
    void OpenNextQuestBook();
    void ClearActiveQuestBook();
    void DisposeTasks();
    void GenerateNewActiveTasks();
    void AddTask(const std::string& questId);
    void CheckRewardAvailability() const;
    bool AreAllTasksClaimed() const;
    Shared<IQuestTask> FindTask(const std::string& questId) const;

    List<Shared<IQuestTask>> _activeTasks;
    Map<std::string, Shared<QuestTaskData>> _quests;
    List<Shared<QuestBookData>> _questBooks;
    Shared<QuestBook> _activeQuestBook;
};

} // namespace Source

/*
 * Runs the active quest book from loading to its final reward. A location load fills the quest and
 * book tables, picks the book after the last completed one, and builds its tasks with the states
 * kept in the save. A finished task becomes claimable, and claiming the last one completes the
 * book and starts its end story. Claiming the book closes the quest log, whose callback then opens
 * the next book. The view variables mirror the active book, its tasks and whether a reward waits,
 * so changes to these must go through the methods here.
 */
#include "quests/books/quest_system.h"

#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "features/inventory/inventory_service.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "quests/books/quest_book.h"
#include "quests/books/quest_book_story_system.h"
#include "quests/model/quest_save_records.h"
#include "quests/model/tutorial_events.h"
#include "quests/tasks/quest_task_factory.h"
#include "quests/windows/story_quest_available_widget.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/model/balance/location_economy.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_storage_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/claim_change_ids.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

RewardItemState StateOf(const IQuestTask& task) {
    return task.GetViewOrigin()->RewardState.Value();
}

// Sets the state on the task and in the save record together, so that the two agree. It does not
// write the save: a caller that needs the change stored calls `SaveProgress` afterwards.
void SetTaskState(IQuestTask& task, RewardItemState state) {
    task.SetRewardState(state);
    SavedQuestBooks().QuestStates.Set(task.GetBaseData()->QuestID, state);
}

// Hours of income are kept for later; everything else is paid at once.
void ApplyReward(const Shared<RewardArray>& rewards) {
    constexpr auto source = "QuestSystem";
    if (!rewards) return;
    for (const Shared<RewardDataEntity>& reward : rewards->GetArray()) {
        const RewardType type = reward->GetRewardType();
        if (type == RewardType::SoftCurrencyInH || type == RewardType::ResourceInH)
            Get::Service<InventoryService>()->AddItem(*reward, source, true);
        else
            Get::Service<RewardArrayApplierService>()->ApplyReward(reward, source);
    }
}

} // namespace

void QuestSystem::Init() {
    Subscribe(&QuestSystem::OnLocationLoaded);
    Subscribe<EventLocationUnloaded>(&QuestSystem::DisposeTasks);
    Subscribe(&QuestSystem::OnTutorialModuleCompleted);
    SubscribeOnView(&QuestSystem::ClaimQuest);
    SubscribeOnView(&QuestSystem::ClaimQuestBook);
    SubscribeOnView(&QuestSystem::Redirect);
}

void QuestSystem::SetActiveQuestBook(Shared<QuestBook> book) {
    _activeQuestBook = std::move(book);
    Get::ViewVars().CurrentQuestBook.SetValue(_activeQuestBook);
}

void QuestSystem::OnLocationLoaded(const EventLocationLoaded& e) {
    // The tables come first, because choosing the book and building its tasks both read them. The
    // reward check comes last, as it reads the new book and task states.
    LoadQuestTasksData(*e.Economy);
    TryCreateNewQuestBook();
    CheckRewardAvailability();
}

void QuestSystem::OnTutorialModuleCompleted(const EventTutorialModuleCompleted& e) {
    const auto start =
        Get::Service<LocationsCacheSystem>()->GetData(Get::Settings().Economy->StartLocationId);
    if (!start || e.CompletedModuleId != start->StartTutorialModuleId) return;
    const Node& hud = PopupManager::Instance()->GetPopupByType(PopupType::IngameHud)->Root();
    // Inactive nodes are included, so the badge is found even while it is hidden.
    if (const auto badge = hud.GetComponentBelow<StoryQuestAvailableWidget>(Inactive::Include)) {
        badge->StartTweenAnimation();
    }
}

void QuestSystem::OnTaskCompleted(const Shared<IQuestTask>& task, bool instantly) {
    // Read before the state is overwritten, as it decides what follows. From `NotClaimed` the task
    // becomes claimable and is announced; from `CanClaim` it is only saved again; `IsClaimed`
    // stays as it is, so a repeated completion cannot make a paid task claimable.
    const RewardItemState before = StateOf(*task);
    if (before != RewardItemState::IsClaimed) {
        SetTaskState(*task, RewardItemState::CanClaim);
        Get::Service<ProgressStorageService>()->SaveProgress();
    }
    if (before == RewardItemState::NotClaimed) {
        Publish(
            EventQuestCompleted{.Quest = task->GetBaseData(), .IsInstantlyCompleted = instantly});
    }
    CheckRewardAvailability();
}

void QuestSystem::ClaimQuest(const EventRequestClaimQuestReward& e) {
    const Shared<QuestTaskData> quest = GetQuestTaskInfo(e.QuestID);
    if (!quest || !_activeQuestBook) return;
    // Only a task of the active book that is done and not yet claimed pays: a second request, as
    // two taps that reach the game before the button goes send, or one for a task that is not
    // done or not active, pays nothing.
    const Shared<IQuestTask> task = FindTask(e.QuestID);
    if (!task || StateOf(*task) != RewardItemState::CanClaim) {
        return Log::Info(Format("The quest {0} has no reward to claim now", e.QuestID));
    }
    // Marked as claimed before the reward is applied, so that a request arriving while it is paid
    // out already fails the check above.
    SetTaskState(*task, RewardItemState::IsClaimed);
    Get::Service<ProgressStorageService>()->SaveProgress();
    GrantCountedClaim("quest/" + e.QuestID, [&] { ApplyReward(quest->RewardArray); });
    Publish(EventQuestTaskClaim{.Quest = quest, .QuestBook = _activeQuestBook->Data});

    // With three tasks of which two were claimed before, claiming the third makes this true and
    // starts the end story, which locks the book's claim button until it closes.
    _activeQuestBook->IsCompleted.SetValue(AreAllTasksClaimed());
    if (_activeQuestBook->IsCompleted.Value())
        Get::Service<QuestBookStorySystem>()->ShowBookEndStory();
    CheckRewardAvailability();
}

void QuestSystem::ClaimQuestBook(const EventRequestClaimQuestBookReward& e) {
    if (!_activeQuestBook || _activeQuestBook->Data->QuestBookId != e.QuestBookId) return;
    // The claimed book stays active until the quest log has closed, so a second request in that
    // time still matches its id and is stopped here.
    if (SavedQuestBooks().LastCompletedQuestBook == e.QuestBookId)
        return Log::Error("Check this case");

    const Shared<QuestBookData> book = _activeQuestBook->Data;
    GrantCountedClaim("quest-book/" + book->QuestBookId, [&] { ApplyReward(book->RewardArray); });
    SavedQuestBooks().LastCompletedQuestBook = book->QuestBookId;
    Get::Service<ProgressStorageService>()->SaveProgress();
    Get::Service<AnalyticsService>()->Events->QuestBookClaim(*book);
    // The closing must be animated: an unanimated one drops the callback, and the next book would
    // not open.
    Get::Service<QuestBookStorySystem>()->HideQuestsPopup(true,
                                                          {this, &QuestSystem::OpenNextQuestBook});
}

void QuestSystem::Redirect(const EventRequestRedirectToQuestTask& e) {
    const Shared<IQuestTask> task = FindTask(e.QuestID);
    if (!task) return;
    Get::Service<AnalyticsService>()->Events->QuestRedirect(*_activeQuestBook->Data,
                                                            *task->GetBaseData());
    task->Redirect(e.IsTutor);
}

void QuestSystem::LoadQuestTasksData(const LocationEconomy& economy) {
    _quests.Clear();
    for (const Shared<QuestTaskData>& quest : economy.Quests) _quests.Set(quest->QuestID, quest);
    // The order of this list is the order in which the books are played.
    _questBooks = economy.QuestBooks;
}

bool QuestSystem::TryCreateNewQuestBook() {
    ClearActiveQuestBook();
    const Shared<QuestBookData> data = NextQuestBook();
    if (!data) return false;
    SetActiveQuestBook(Make<QuestBook>(data));

    QuestBookProtoMember& saved = SavedQuestBooks();
    // A matching id means that a book already begun is being resumed, for example after a reload:
    // its story flag and start session are then kept.
    if (saved.ActiveQuestBook != data->QuestBookId) {
        // A new book's start story is still to be told, even when the last book's end story
        // never closed to clear the flag.
        saved.ActiveQuestBook = data->QuestBookId;
        saved.IsStartStoryWatched = false;
        saved.QuestBookStartSessionNumber =
            Get::Service<Data::GameStatisticService>()->GetGeneralStatistic()->SessionCount;
    }
    GenerateNewActiveTasks();
    // Only now have the tasks got their saved states back, so a book whose tasks were all claimed
    // earlier is completed again here.
    _activeQuestBook->IsCompleted.SetValue(AreAllTasksClaimed());
    _activeQuestBook->IsStartStoryWatched.SetValue(saved.IsStartStoryWatched);
    return true;
}

// An id that names no book counts as none completed.
Shared<QuestBookData> QuestSystem::NextQuestBook() const {
    const std::optional<std::string>& completed = SavedQuestBooks().LastCompletedQuestBook;
    // No match gives -1, and so index 0, the first book. With three books, completing the one at
    // index 1 leads to index 2, and completing that one to index 3, which does not exist: no book
    // is left.
    const int next =
        _questBooks.FindIndex([&](const auto& book) { return book->QuestBookId == completed; }) + 1;
    return _questBooks.HasIndex(next) ? _questBooks[next] : nullptr;
}

void QuestSystem::OpenNextQuestBook() {
    // The new book must be in place before the log is requested, since the log and its story read
    // the current book.
    TryCreateNewQuestBook();
    PublishOnView(EventRequestShowPopup{.PopupType = PopupType::QuestLogWindow});
    CheckRewardAvailability();
}

void QuestSystem::ClearActiveQuestBook() {
    SetActiveQuestBook(nullptr);
    Get::ViewVars().CurrentTasks.Edit().Clear();
    const auto statistics = Get::Service<Data::GameStatisticService>();
    // Needs the task list still filled, so `DisposeTasks`, which empties it, comes last.
    for (const Shared<IQuestTask>& task : _activeTasks) {
        statistics->GetGeneralStatistic()->QuestAdditionalCountData.Remove(
            task->GetBaseData()->QuestID);
    }
    statistics->Save();
    DisposeTasks();
}

void QuestSystem::DisposeTasks() {
    for (const Shared<IQuestTask>& task : _activeTasks) task->Dispose();
    _activeTasks.Clear();
}

void QuestSystem::GenerateNewActiveTasks() {
    // All tasks are added before any starts, because a completion handler looks its task up in the
    // active list.
    for (const std::string& id : _activeQuestBook->Data->QuestIds) AddTask(id);
    for (const Shared<IQuestTask>& task : _activeTasks) {
        // The saved state is restored before `Start`, so that a task which completes again while
        // starting is not announced or made claimable a second time.
        SetTaskState(*task, SavedQuestBooks().QuestStates.GetOr(task->GetBaseData()->QuestID));
        task->Start();
    }
    // A listener that throws is logged and goes no further, so the caller still sets the book's
    // completed and story flags.
    try {
        Get::ViewVars().CurrentTasks.ForceEvent();
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
    }
}

void QuestSystem::AddTask(const std::string& questId) {
    const Shared<QuestTaskData> quest = GetQuestTaskInfo(questId);
    const Shared<IQuestTask> task = quest ? QuestTaskFactory::CreateQuestTask(quest) : nullptr;
    if (!task) return Log::Error(Format("Quest '{0}' cannot be built, and is skipped", questId));

    // Captures a copy of the id and not the task: a task whose own handler held a shared pointer
    // to it would keep itself alive.
    task->OnComplete.Add(
        this, [this, questId](bool instantly) { OnTaskCompleted(FindTask(questId), instantly); });
    _activeTasks.Add(task);
    Get::ViewVars().CurrentTasks.Edit().Add(task->GetViewOrigin());
    Publish(EventQuestTaskStarted{.QuestTaskId = questId});
}

void QuestSystem::CheckRewardAvailability() const {
    const auto canClaim = [](const auto& task) {
        return StateOf(*task) == RewardItemState::CanClaim;
    };
    // A completed book counts although none of its tasks can be claimed any more, because its own
    // reward still waits.
    Get::ViewVars().IsQuestRewardAvailable.SetValue(
        _activeQuestBook && (_activeQuestBook->IsCompleted.Value() || _activeTasks.Any(canClaim)));
}

bool QuestSystem::AreAllTasksClaimed() const {
    return _activeTasks.All(
        [](const auto& task) { return StateOf(*task) == RewardItemState::IsClaimed; });
}

Shared<IQuestTask> QuestSystem::FindTask(const std::string& questId) const {
    return _activeTasks.FirstOrDefault(
        [&](const auto& task) { return task->GetBaseData()->QuestID == questId; });
}

} // namespace Source

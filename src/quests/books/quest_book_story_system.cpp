#include "quests/books/quest_book_story_system.h"

#include "core/utilities/location_info_util.h"
#include "presentation/model/view_common_vars.h"
#include "quests/books/quest_book.h"
#include "quests/mentor/mentor_window.h"
#include "quests/model/quest_save_records.h"
#include "quests/windows/quest_log_window.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/model/balance/global_economy.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"

namespace Source {

namespace {

Handle<QuestLogWindow> QuestLog() {
    return PopupManager::Instance()->GetPopupByType<QuestLogWindow>(PopupType::QuestLogWindow);
}

Handle<MentorWindow> Mentor() {
    return PopupManager::Instance()->GetPopupByType<MentorWindow>(PopupType::MentorWindow);
}

Shared<QuestBook> CurrentBook() { return Get::ViewVars().CurrentQuestBook.Value(); }

void TellStory(StoryQuestConditionType part, const Action<PopupType>& onClosed) {
    Mentor()->Show();
    Mentor()->OnClosePopup.Add(onClosed);
    Mentor()->ShowStory(CurrentBook()->Data->Actions, part, ESheet::StoryQuests);
}

void SaveStartStoryWatched(bool isWatched) {
    SavedQuestBooks().IsStartStoryWatched = isWatched;
    Get::Service<ProgressStorageService>()->SaveProgress();
}

// The newest inn, or the one after it once that has all its stars.
std::string InvitingLocationId() {
    const std::string& current = Get::ViewVars().CurrentLocationId.Value();
    if (Get::ViewVars().CurrentLocationType.Value() != LocationType::Regular) return current;

    std::string newest = current;
    bool isFinished = true;
    for (const auto& [id, location] :
         Get::Service<ProgressStorageService>()->ProgressData()->Locations) {
        if (!location->IsPurchased || location->LocationType != LocationType::Regular) continue;
        newest = id;
        isFinished = location->Stars == LocationModel::MaxStars;
    }
    return isFinished ? LocationInfoUtil::GetNextLocationId(newest) : newest;
}

} // namespace

void QuestBookStorySystem::Init() {
    SubscribeOnView<EventRequestShowPopup>([this](const auto& e) {
        if (e.PopupType != PopupType::QuestLogWindow) return;
        if (e.InstantShow) return ShowQuestsPopup();
        Get::Service<PopupQueueService>()->RequestPopupShow(
            e.PopupType, {}, {this, &QuestBookStorySystem::ShowQuestsPopupWithStory});
    });
}

void QuestBookStorySystem::ShowQuestsPopup() {
    if (const auto book = CurrentBook())
        Get::Service<AnalyticsService>()->Events->QuestBookOpen(*book->Data);
    QuestLog()->Show(GetLocationInvitation());
}

// The callback waits for the window and not for the roll, which its close button can start over.
void QuestBookStorySystem::HideQuestsPopup(bool animated, Action<> callback) {
    if (!animated) return QuestLog()->Hide();
    _afterQuestLogClosed = std::move(callback);
    QuestLog()->OnClosePopup.Add(this, &QuestBookStorySystem::OnQuestLogClosed);
    QuestLog()->HandleCloseButton();
}

void QuestBookStorySystem::ShowBookEndStory() {
    QuestLog()->SetClaimRewardInteractable(false);
    TellStory(StoryQuestConditionType::End, {this, &QuestBookStorySystem::OnEndStoryClosed});
}

Shared<LocationInvitationData> QuestBookStorySystem::GetLocationInvitation() const {
    return Get::GlobalEconomy().GetInvitationToLocation(InvitingLocationId());
}

// Only the end story's close clears the flag, so a finished book that still holds it had its end
// story cut short, by the game closing while it was told: it is told again. A finished book
// without it had its end story heard while its reward still waits: neither story is told again,
// as its start story was heard before its tasks could be claimed.
void QuestBookStorySystem::ShowQuestsPopupWithStory() {
    ShowQuestsPopup();
    const Shared<QuestBook> book = CurrentBook();
    if (!book) return;
    if (book->IsCompleted.Value()) {
        if (book->IsStartStoryWatched.Value()) ShowBookEndStory();
        return;
    }
    if (!book->IsStartStoryWatched.Value()) {
        TellStory(StoryQuestConditionType::Start,
                  {this, &QuestBookStorySystem::OnStartStoryClosed});
    }
}

void QuestBookStorySystem::OnStartStoryClosed() {
    Mentor()->OnClosePopup.Remove(this, &QuestBookStorySystem::OnStartStoryClosed);
    const Shared<QuestBook> book = CurrentBook();
    if (!book) return;
    book->IsStartStoryWatched.SetValue(true);
    Get::Service<AnalyticsService>()->Events->QuestBookObtain(*book->Data);
    SaveStartStoryWatched(true);
}

void QuestBookStorySystem::OnEndStoryClosed() {
    // Cleared for the sake of the next book, and on the finished book too, which tells that its
    // end story was heard.
    if (const Shared<QuestBook> book = CurrentBook()) book->IsStartStoryWatched.SetValue(false);
    SaveStartStoryWatched(false);
    Mentor()->OnClosePopup.Remove(this, &QuestBookStorySystem::OnEndStoryClosed);
    QuestLog()->SetClaimRewardInteractable(true);
}

void QuestBookStorySystem::OnQuestLogClosed() {
    QuestLog()->OnClosePopup.Remove(this, &QuestBookStorySystem::OnQuestLogClosed);
    std::exchange(_afterQuestLogClosed, {})();
}

} // namespace Source

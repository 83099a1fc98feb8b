/*
 * Shows a banner for each completed quest, passing the quest's data to the popup, but stays silent
 * for quests flagged as instantly completed.
 */
#include "quests/books/quest_completion_notification_service.h"

#include "quests/model/quest_events.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void QuestCompletionNotificationService::Init() {
    Subscribe<EventQuestCompleted>([](const EventQuestCompleted& e) {
        if (e.IsInstantlyCompleted) return;
        PopupManager::Instance()->ShowPopup(PopupType::QuestCompletionNotificationPopup, e.Quest);
    });
}

} // namespace Source

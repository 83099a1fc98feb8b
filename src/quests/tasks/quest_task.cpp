/*
 * Drives a quest from Start, where the subclass measures the goal in OnStart, through Report to a
 * single completion.
 */
#include "quests/tasks/quest_task.h"

#include "ui/windows/popup_manager.h"

namespace Source {

bool QuestTask::Start() {
    if (_phase != Phase::Created) return false;
    _phase = Phase::Starting;
    OnStart();
    _phase = Phase::Started;
    return IsCompleted;
}

Shared<RewardDataEntity> QuestTask::GetReward() const {
    return Data->RewardArray ? Data->RewardArray->FirstOrNone() : nullptr;
}

void QuestTask::Dispose() {
    OnComplete.Clear();
    ReleaseSubscriptions();
}

void QuestTask::AfterRedirectAction() {
    PopupManager::Instance()->HidePopupByType(PopupType::QuestLogWindow);
}

void QuestTask::Complete() {
    if (IsCompleted) return;
    // Subscriptions go and the flag is set before the signal, so a handler sees a finished task,
    // and a nested call to Complete returns at once.
    ReleaseSubscriptions();
    IsCompleted = true;
    OnComplete(_phase == Phase::Starting);
}

void QuestTask::Report(int count) {
    ViewOrigin->Progress.SetValue(count);
    if (count >= Data->RequiredCount) Complete();
}

} // namespace Source

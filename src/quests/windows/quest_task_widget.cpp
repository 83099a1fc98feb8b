/*
 * Binds a reusable quest line to a shared view origin and keeps it current through listeners.
 * SetWidget subscribes to the origin's progress and reward state, and the handlers then drive the
 * bar and the two buttons. Clicks change nothing here: they publish requests carrying the quest's
 * ID on ViewEventBus, and the line's look follows when the origin changes. Listeners must come off
 * the old origin before another is stored. The guest widget stands apart and fills one of two
 * mirrored layouts.
 */
#include "quests/windows/quest_task_widget.h"

#include "core/services/get.h"
#include "engine/data/codec.h"
#include "quests/model/quest_events.h"
#include "shop/widgets/currency_reward_display_widget.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void QuestTaskProgressWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _progressFill, _progressText);
    HARTHOLD_FIELDS(fields, _incompleteTaskTextColor, _completeTaskTextColor);
}

void QuestTaskProgressWidget::SetProgress(int value, int maxValue) {
    // A maximum of zero counts as a full bar, which also avoids dividing by zero. With 3 of 10 the
    // fill is 0.3 and the text "3/10" in the incomplete colour; with 12 of 10 the text is capped
    // at "10/10" in the complete colour.
    _progressFill->SetFillAmount(
        maxValue > 0 ? static_cast<float>(value) / static_cast<float>(maxValue) : 1);
    _progressText->SetColor(value < maxValue ? _incompleteTaskTextColor : _completeTaskTextColor);
    _progressText->SetText(Format("{0}/{1}", std::min(value, maxValue), maxValue));
}

void QuestTaskWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _descriptionText, _rewardDisplayWidget, _progressWidget,
                    _claimButton, _redirectButton);
}

void QuestTaskWidget::SetWidget(Shared<QuestViewOrigin> viewOrigin) {
    // The line may still be following the task that it showed before.
    OnReturnToPool();
    // Stored before subscribing, because the handlers read the task through this member. The
    // origin must not be null.
    _viewOrigin = std::move(viewOrigin);
    _viewOrigin->Progress.AddListener(this, &QuestTaskWidget::OnProgressChanged, true);
    _viewOrigin->RewardState.AddListener(this, &QuestTaskWidget::OnRewardStateChanged, true);
    _claimButton->Clicked.Add(this, &QuestTaskWidget::OnClaimClicked);
    _redirectButton->Clicked.Add(this, &QuestTaskWidget::OnRedirectClicked);

    const QuestTaskData& quest = *_viewOrigin->Data;
    if (const auto title = quest.TitleText())
        Get::LocalizationUtils().SetLocalizeText(_descriptionText, *title);
    if (const auto reward = quest.RewardArray ? quest.RewardArray->FirstOrNone() : nullptr) {
        _rewardDisplayWidget->Set(reward->GetRewardType(), reward->Amount());
    }
}

void QuestTaskWidget::OnReturnToPool() {
    // A line that was never bound has nothing to detach. The origin itself is kept, so
    // ViewOrigin() goes on returning the last task until the next SetWidget.
    if (!_viewOrigin) return;
    _viewOrigin->Progress.RemoveListenersOf(this);
    _viewOrigin->RewardState.RemoveListenersOf(this);
    _claimButton->Clicked.RemoveAllOf(this);
    _redirectButton->Clicked.RemoveAllOf(this);
}

void QuestTaskWidget::OnClaimClicked() {
    ViewEventBus::Publish(EventRequestClaimQuestReward{.QuestID = _viewOrigin->Data->QuestID});
}

void QuestTaskWidget::OnProgressChanged(int progress) {
    _progressWidget->SetProgress(progress, _viewOrigin->Data->RequiredCount);
}

void QuestTaskWidget::OnRewardStateChanged(RewardItemState state) {
    // At most one button shows: claim for CanClaim, redirect for NotClaimed, and neither in any
    // other state. Outside listeners are told last, when the buttons already match the state.
    _claimButton->GetNode().SetActive(state == RewardItemState::CanClaim);
    _redirectButton->GetNode().SetActive(state == RewardItemState::NotClaimed);
    RewardStateChanged(this, state);
}

void QuestTaskWidget::RequestRedirect(bool isTutor) {
    ViewEventBus::Publish(
        EventRequestRedirectToQuestTask{.QuestID = _viewOrigin->Data->QuestID, .IsTutor = isTutor});
}

void QuestTaskGuestWidgetLayout::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, HolderObject, IconBackImage, IconImage, NameText, SpeechText);
}

void QuestTaskGuestWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _leftLayout, _layoutRight);
}

void QuestTaskGuestWidget::SetData(const QuestGuestData& data, bool isLeftAlignment) {
    // Both sides are set each time, so a widget reused for the other alignment doesn't keep
    // showing its former side.
    _leftLayout.HolderObject->SetActive(isLeftAlignment);
    _layoutRight.HolderObject->SetActive(!isLeftAlignment);

    const QuestTaskGuestWidgetLayout& layout = isLeftAlignment ? _leftLayout : _layoutRight;
    layout.IconImage->SetSprite(data.Icon);
    Get::LocalizationUtils().SetLocalizeText(layout.NameText, data.NameLocPair);
    Get::LocalizationUtils().SetLocalizeText(layout.SpeechText, data.SpeechLocPair);
    if (const std::optional<Color> color = Color::Parse(data.IconBackColorHash))
        layout.IconBackImage->SetColor(*color);
}

} // namespace Source

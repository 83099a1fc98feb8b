/*
 * Slides a banner with the quest's title in, holds it and slides it out, 0.75 + 2 + 0.75 = 3.5
 * seconds in all. The end of the sequence calls Hide; a tap hides the banner sooner and asks for
 * the quest log. OnShow and OnHide share `_showed`, which is set while a banner runs.
 */
#include "quests/windows/quest_completion_notification_popup.h"

#include "core/services/get.h"
#include "engine/data/codec.h"
#include "quests/model/quest_data.h"
#include "ui/localization/localization_utils.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Source {

namespace {

constexpr float BannerSlideSeconds = 0.75f;
constexpr float BannerStaySeconds = 2;

} // namespace

void QuestCompletionNotificationPopup::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _contentHolder, _redirectToQuestButton, _descriptionText);
}

void QuestCompletionNotificationPopup::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    const auto quest = args.Or<Shared<QuestTaskData>>(nullptr);
    // A second quest stops here, so the running banner keeps its text and its animation.
    if (!quest || _showed) return;
    _showed = true;

    if (const std::optional<LocalizationPair> title = quest->TitleText()) {
        Get::LocalizationUtils().SetLocalizeText(_descriptionText, *title);
    } else {
        // Clears the title that an earlier banner left; the banner still slides in, without words.
        _descriptionText->SetText({});
        Log::Error(Format("Unexpected quest type: {0}", quest->QuestType));
    }
    _contentHolder->GetNode().SetActive(true);
    MoveTo(HideXPos);
    _animation = Tweens::Sequence(this)
                     .Append(Slide(HideXPos, ShowXPos))
                     .AppendInterval(BannerStaySeconds)
                     .Append(Slide(ShowXPos, HideXPos))
                     .OnComplete({this, &QuestCompletionNotificationPopup::Hide});
}

void QuestCompletionNotificationPopup::OnHide() {
    AbstractPopupBase::OnHide();
    // Reads and clears the flag in one step: without a running banner there is nothing to undo.
    if (!std::exchange(_showed, false)) return;
    // A tap can hide the banner midway, and a sequence left running would go on moving the holder.
    _animation.Kill();
    _contentHolder->GetNode().SetActive(false);
    MoveTo(HideXPos);
}

void QuestCompletionNotificationPopup::MapButtonClickCallbacks() {
    MapButton(_redirectToQuestButton, {this, &QuestCompletionNotificationPopup::OpenQuestLog});
}

void QuestCompletionNotificationPopup::OpenQuestLog() {
    Hide();
    PopupManager::Instance()->CloseAllEscapables();
    ViewEventBus::Publish(
        EventRequestShowPopup{.PopupType = PopupType::QuestLogWindow, .InstantShow = true});
}

Tween QuestCompletionNotificationPopup::Slide(float from, float to) {
    return Tweens::Value(from, to, BannerSlideSeconds,
                         {this, &QuestCompletionNotificationPopup::MoveTo});
}

void QuestCompletionNotificationPopup::MoveTo(float x) {
    // Whole positions only, so 299.6 becomes 300; the height stays as it was.
    _contentHolder->SetAnchoredPosition({std::round(x), _contentHolder->AnchoredPosition().y});
}

} // namespace Source

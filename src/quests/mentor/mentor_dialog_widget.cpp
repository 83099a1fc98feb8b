/*
 * Shows one line of a mentor's speech: it publishes the emotion, sets the name and text, and types
 * the line out. `Say` starts it all, and a new line cuts off the typing of the one before.
 */
#include "quests/mentor/mentor_dialog_widget.h"

#include "core/events/buses.h"
#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "engine/data/codec.h"
#include "presentation/audio/audio_handler.h"
#include "presentation/model/view_events.h"
#include "quests/model/tutorial_events.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void MentorDialogWidget::Describe(Fields& fields) {
    fields.Required("Title", Title);
    fields.Required("Description", Description);
    HARTHOLD_FIELDS(fields, _defaultBubbleTip, _bikerBubbleTip, _textTweenDuration);
}

void MentorDialogWidget::Say(MentorType mentor, MentorEmotions emotion,
                             const LocalizationPair& line) {
    ViewEventBus::Publish(
        EventRequestMentorEmotion{.MentorType = mentor, .MentorEmotion = emotion});
    Get::LocalizationUtils().SetLocalizeText(Title, {NameOf(mentor), ESheet::Characters});
    Get::LocalizationUtils().SetLocalizeText(Description, line, false);
    SetMessageTween(Lang::Get(line.Key, line.ESheet), mentor);
}

void MentorDialogWidget::SetMessageTween(const std::string& message, MentorType mentorType) {
    SetActiveSafe(_defaultBubbleTip, mentorType != MentorType::Biker);
    SetActiveSafe(_bikerBubbleTip, mentorType == MentorType::Biker);

    // The old tween must stop first, or it would go on setting the visible length of the new text.
    _typing.Kill();
    Description->SetText(message);
    ShowFraction(0);
    _typing = Tweens::Value(0, 1, _textTweenDuration, {this, &MentorDialogWidget::ShowFraction})
                  .SetEase(Ease::Linear);

    // The voice plays only when the speaker changes, so several lines in a row from one mentor
    // sound once.
    if (std::exchange(_prevMentor, mentorType) != mentorType)
        AudioHandler::Instance()->Play(NameOf(mentorType));
}

void MentorDialogWidget::OnDisable() {
    _typing.Kill();
    // Forgets the speaker, so that the same mentor is heard again when the widget next opens.
    _prevMentor = MentorType::Default;
}

// The whole line is laid out from the start, so that words do not jump as they appear.
void MentorDialogWidget::ShowFraction(float fraction) {
    // With 40 characters, a fraction of 0.25 shows 10; at 1 the limit is lifted altogether.
    const int shown = ToInt(fraction * static_cast<float>(Description->CharacterCount()));
    Description->SetMaxVisibleCharacters(fraction < 1 ? shown : INT32_MAX);
}

void SetMentorCameraActive(bool isActive) {
    ViewEventBus::Publish(EventChangeCameraState{.CameraTag = "Mentor", .IsActive = isActive});
}

} // namespace Source

/*
 * Runs a story as a coroutine that hands one line at a time to the dialog widget and sleeps until
 * Continue fires. ShowStory filters the lines and starts it, and OnHide tears it down.
 */
#include "quests/mentor/mentor_window.h"

#include "engine/data/codec.h"
#include "quests/mentor/mentor_dialog_widget.h"
#include "ui/localization/lang.h"

namespace Source {

void MentorWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields.Required("_dialogWidget", _dialogWidget);
    fields.Handler("Continue", &MentorWindow::Continue);
}

void MentorWindow::ShowStory(const List<StoryTaskAction>& actions,
                             StoryQuestConditionType condition, ESheet textESheet) {
    // Only an empty input is caught here. If lines exist but none match the condition, Tell gets
    // an empty list and goes straight to its final Hide.
    if (actions.IsEmpty()) return Hide();
    SetMentorCameraActive(true);
    const auto belongs = [&](const StoryTaskAction& line) {
        return condition == StoryQuestConditionType::All || line.Condition == condition;
    };
    // Two running stories would share _isLineRead and OnContinue, so the old one is stopped first.
    _story.Stop();
    _story = StartRoutine(Tell(actions.Where(belongs), textESheet));
}

void MentorWindow::SetTextsForEmotionsRecording(MentorType mentor, const std::string& description) {
    _dialogWidget->Title->SetText(Lang::Get(NameOf(mentor), ESheet::Characters));
    _dialogWidget->Description->SetText(description);
}

void MentorWindow::OnHide() {
    AbstractPopupBase::OnHide();
    SetMentorCameraActive(false);
    OnContinue.Clear();
    _story.Stop();
}

// The lines are taken by value because the filtered list is a temporary, and the coroutine
// outlives the call that made it.
Routine MentorWindow::Tell(List<StoryTaskAction> lines, ESheet sheet) {
    for (const StoryTaskAction& line : lines) {
        _dialogWidget->Say(line.MentorType, line.MentorEmotion, {line.Text, sheet});
        _isLineRead = false;
        // Clearing drops the previous line's handler, so handlers do not pile up over the story.
        // It also removes any that others have added.
        OnContinue.Clear();
        OnContinue.Add(this, [this] { _isLineRead = true; });
        co_await Until([this] { return _isLineRead; });
    }
    Hide();
}

} // namespace Source

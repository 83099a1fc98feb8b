/*
 * Shows one mentor line, with a pointer if one is given, and waits for `Continue` to run the
 * handlers in `OnNextContinue`. `Set` fills the widgets and turns the mentor camera on; `Continue`
 * turns it off. Hiding clears the pointer and the handlers, so both have to be given anew for each
 * line.
 */
#include "quests/tutorial/views/tutorial_dialogue_window.h"

#include "core/services/get.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"
#include "presentation/model/view_common_vars.h"
#include "quests/mentor/mentor_dialog_widget.h"
#include "quests/model/tutorial_action_data.h"

namespace Source {

void TutorialDialogueWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _dialogWidget, _pointerWidget);
    fields.Handler("Continue", &TutorialDialogueWindow::Continue);
}

void TutorialDialogueWindow::HandleCloseButton() {
    if (OnNextContinue.IsEmpty()) Hide();
}

void TutorialDialogueWindow::Set(const TutorialDialogueWindowArgs& args) {
    SetMentorCameraActive(true);
    TutorialActionData_ShowDialogue& line = *args.DialogueData;
    if (line.IsMentorLocationDependent) {
        const std::string& location = Get::ViewVars().CurrentLocationId.Value();
        // A location with an entry in the dictionary decides the mentor; without one the line
        // keeps the mentor it has.
        line.MentorType =
            Get::Settings().TutorialSettings->MentorsDictionary.GetOr(location, line.MentorType);
    }
    _dialogWidget->Say(line.MentorType, line.Emotion, {line.DialogueKey(), ESheet::Tutorials});
    SetPointer(args.PointerData);
}

// The handlers are copied first, since `OnHide` clears the signal, and run last, so that a next
// line shown by one of them is not hidden by this `Hide`.
void TutorialDialogueWindow::Continue() {
    const Signal<> handlers = OnNextContinue;
    Hide();
    SetMentorCameraActive(false);
    handlers();
}

Handle<TutorialElement> TutorialDialogueWindow::PointedElement() const {
    return _pointerWidget->GetNode().IsActiveSelf() ? _pointerWidget->Element() : nullptr;
}

void TutorialDialogueWindow::OnHide() {
    AbstractPopupBase::OnHide();
    SetPointer({});
    OnNextContinue.Clear();
}

void TutorialDialogueWindow::SetPointer(const std::optional<TutorialPointerData>& pointer) {
    // Pointer data whose element is gone still reaches `Init`, but the hand stays hidden.
    _pointerWidget->GetNode().SetActive(pointer && pointer->TutorElement);
    pointer ? _pointerWidget->Init(*pointer) : _pointerWidget->Deinit();
}

} // namespace Source

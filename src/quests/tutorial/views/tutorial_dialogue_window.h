// One line of the mentor, with a pointing hand if the line is about something on screen.
#pragma once

#include "quests/tutorial/views/tutorial_pointer_widget.h"
#include "ui/windows/abstract_popup_base.h"

namespace Source {

class MentorDialogWidget;
class TutorialActionData_ShowDialogue;

struct TutorialDialogueWindowArgs {
    Shared<TutorialActionData_ShowDialogue> DialogueData;
    std::optional<TutorialPointerData> PointerData;
};

class TutorialDialogueWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::TutorialWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }
    // Does nothing while a step waits for the line, or the step would never end.
    void HandleCloseButton() override;

    void Set(const TutorialDialogueWindowArgs& args);
    void Continue();
    // What the line points at, if anything.
    Handle<TutorialElement> PointedElement() const;

    // Dropped, uncalled, when the window hides in any other way.
    Signal<> OnNextContinue;

private:
    void OnHide() override;
    void SetPointer(const std::optional<TutorialPointerData>& pointer);

    Handle<MentorDialogWidget> _dialogWidget;
    Handle<TutorialPointerWidget> _pointerWidget;
};

} // namespace Source

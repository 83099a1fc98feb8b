// Plays a story, one line for each tap, and then hides.
#pragma once

#include "quests/model/quest_data.h"
#include "ui/windows/abstract_popup_base.h"

namespace Source {

class MentorDialogWidget;

class MentorWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::MentorWindow; }
    bool IsTopMost() const override { return true; }

    // Show the window first. Hiding it ends the story.
    void ShowStory(const List<StoryTaskAction>& actions, StoryQuestConditionType condition,
                   ESheet textESheet);
    void Continue() { OnContinue(); }
    // For developers: shows any text under a mentor's name.
    void SetTextsForEmotionsRecording(MentorType mentor, const std::string& description);

    Signal<> OnContinue;

private:
    void OnHide() override;
    Routine Tell(List<StoryTaskAction> lines, ESheet sheet);

    Handle<MentorDialogWidget> _dialogWidget;
    RoutineHandle _story;
    bool _isLineRead = false;
};

} // namespace Source

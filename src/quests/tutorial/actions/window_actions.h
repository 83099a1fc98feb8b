// The tutorial actions that speak to the player, ask for taps, and open or wait for windows.
#pragma once

#include "quests/model/tutorial_action_data.h"
#include "quests/tutorial/tutorial_action.h"

namespace Source {

class BuildingView;
class TutorialElement;

class TutorialAction_ShowDialogue final
    : public WaitingTutorialAction<TutorialActionData_ShowDialogue> {
public:
    using WaitingTutorialAction::WaitingTutorialAction;
    void CheatExecute() override;

private:
    void Begin() override;
    // The mentor does not talk over the consent window: the line waits until it is answered.
    Routine ShowAfterConsent();
    void Show();

    RoutineHandle _waitingForConsent;
};

class TutorialAction_AskClickInWindow final
    : public WaitingTutorialAction<TutorialActionData_AskClickInWindow> {
public:
    using WaitingTutorialAction::WaitingTutorialAction;
    void CheatExecute() override;

private:
    void Begin() override;
    Routine Ask();
    Handle<TutorialElement> FindElement() const;

    RoutineHandle _asking;
};

class TutorialAction_AskSelectBuilding final
    : public WaitingTutorialAction<TutorialActionData_AskSelectBuilding> {
public:
    using WaitingTutorialAction::WaitingTutorialAction;
    void CheatExecute() override { Select(true); }

private:
    void Begin() override;
    void Select(bool forceCamera) const;
    void OnSelected();
    Vec3 TargetPoint(const BuildingView& view) const;

    Handle<Node> _marker;
};

// Done once the scroll has started.
class TutorialAction_ScrollToElement final
    : public WaitingTutorialAction<TutorialActionData_ScrollToElement> {
public:
    using WaitingTutorialAction::WaitingTutorialAction;

private:
    void Begin() override;
    Routine Scroll();
};

// Waits for the window's next closing, even when it is not open now.
class TutorialAction_WaitPopup final : public WaitingTutorialAction<TutorialActionData_WaitPopup> {
public:
    using WaitingTutorialAction::WaitingTutorialAction;

private:
    void Begin() override;
    void OnClosed();
};

class TutorialAction_WaitShowPopup final
    : public WaitingTutorialAction<TutorialActionData_WaitShowPopup> {
public:
    using WaitingTutorialAction::WaitingTutorialAction;

private:
    void Begin() override;
    void OnShown();
};

// Opens a window ahead of the queue.
class TutorialAction_ForceOpenPopupWithArgs final
    : public InstantTutorialAction<TutorialActionData_ForceOpenPopupWithArgs> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

class TutorialAction_CloseWindows final
    : public InstantTutorialAction<TutorialActionData_CloseEscapableWindows> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

class TutorialAction_MiscAction final
    : public InstantTutorialAction<TutorialActionData_MiscAction> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

class TutorialAction_ModifyHud final : public InstantTutorialAction<TutorialActionData_ModifyHud> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

} // namespace Source

// The tutorial actions that set the stage: the clock, the camera, the player's input and scenery.
#pragma once

#include "quests/model/tutorial_action_data.h"
#include "quests/tutorial/tutorial_action.h"

namespace Source {

class TutorialAction_Delay final : public WaitingTutorialAction<TutorialActionData_Delay> {
public:
    using WaitingTutorialAction::WaitingTutorialAction;
    void CheatExecute() override;

private:
    void Begin() override;

    // Kept so that the cheat can cancel a finish that is still pending.
    RoutineHandle _timer;
};

class TutorialAction_ModifyCamera final
    : public InstantTutorialAction<TutorialActionData_ModifyCamera> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    // Chooses one camera move from the record's flags; a record with none of them set leaves the
    // camera alone.
    void Act() override;
    void LookAtTarget() const;
    // With a positive `FollowDelay` this returns before the camera switches, and the timer does
    // the rest.
    void FollowCharacter();
};

class TutorialAction_ToggleInput final
    : public InstantTutorialAction<TutorialActionData_ToggleInput> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

// Can stop or release the clock, set it, and move it to the opening hour of the first building of
// the wanted type. Without such a building the last part is skipped.
class TutorialAction_ModifyTime final
    : public InstantTutorialAction<TutorialActionData_ModifyTime> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

class TutorialAction_ModifyBuildingSigns final
    : public InstantTutorialAction<TutorialActionData_ModifyBuildingSigns> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

// Needs a current location view unless it toggles the manager, since the object is looked up there
// by its id.
class TutorialAction_ToggleSceneObject final
    : public InstantTutorialAction<TutorialActionData_ToggleSceneObject> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

class TutorialAction_CallIOSPush final
    : public InstantTutorialAction<TutorialActionData_CallIOSPush> {
public:
    using InstantTutorialAction::InstantTutorialAction;

private:
    void Act() override;
};

} // namespace Source

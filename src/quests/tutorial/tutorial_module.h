// A module runs its steps one after another; a step runs its actions side by side.
#pragma once

#include "engine/async/waits.h"
#include "quests/tutorial/tutorial_action.h"

namespace Source {

class TutorialModuleStep : public Object {
public:
    explicit TutorialModuleStep(const TutorialModuleStepData& data);

    void Execute(Action<> onComplete);
    // Ends the step without completing it.
    void HardStop();
    // For developers: the step completes when each of its actions can finish at once.
    void CheatSkip();

private:
    void StartActions(const Action<>& onComplete);
    void OnActionDone(int index);

    List<Shared<ITutorialAction>> _actions;
    List<int> _inProgress;
    Action<> _onComplete;
    RoutineHandle _waiting;
};

class TutorialModule : public Object {
public:
    explicit TutorialModule(Shared<TutorialModuleData> data);

    void Execute(Action<> onComplete);
    void HardStop();
    void CheatSkipStep();

    const Shared<TutorialModuleData> Data;
    // With the index of the step that starts.
    Signal<int> OnStep;

private:
    void StartStep(int index);
    void OnStepDone(int index);

    List<Shared<TutorialModuleStep>> _steps;
    int _currentStep = 0;
    Action<> _onComplete;
};

// Ends at once, or else when the bundles' offer has left the screen.
Wait BundlesWindowGone();

} // namespace Source

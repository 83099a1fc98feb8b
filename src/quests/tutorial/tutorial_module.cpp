/*
 * Builds each step's actions from its records, then chains the steps by callbacks: `StartStep`
 * hands a step a callback that lands in `OnStepDone`, which starts the next step or ends the
 * module. Within a step, `_inProgress` holds the indices of unfinished actions, and the step
 * reports when it empties. A hard stop drops the step's callback, so the chain goes no further.
 */
#include "quests/tutorial/tutorial_module.h"

#include "core/events/buses.h"
#include "quests/model/tutorial_events.h"
#include "ui/windows/popup_manager.h"

namespace Source {

Wait BundlesWindowGone() {
    return Until(
        [] { return !PopupManager::Instance()->IsPopupShowed(PopupType::NewBundlesWindow); });
}

TutorialModuleStep::TutorialModuleStep(const TutorialModuleStepData& data) {
    for (const Shared<TutorialActionData>& record : data.Actions) {
        if (const auto action = TutorialActionsFactory::CreateTutorialAction(record))
            _actions.Add(action);
        else
            Log::Error("[Tutorial] An action of no known kind is skipped");
    }
}

// The handle is kept so that `HardStop` can cancel the wait before any action has started.
void TutorialModuleStep::Execute(Action<> onComplete) {
    _waiting = Run(this, CallAfter(BundlesWindowGone(),
                                   {this, [this, onComplete] { StartActions(onComplete); }}));
}

// The callback is dropped before the actions are made to finish; otherwise the last one to report
// would complete the step and start the next.
void TutorialModuleStep::HardStop() {
    _waiting.Stop();
    _onComplete = {};
    CheatSkip();
}

void TutorialModuleStep::CheatSkip() {
    // Runs over a copy, as an action that finishes here removes its index from `_inProgress`
    // through `OnActionDone`.
    for (const int index : List(_inProgress)) _actions[index]->CheatExecute();
}

// All are listed before the first runs, so that one that reports at once cannot end the step.
void TutorialModuleStep::StartActions(const Action<>& onComplete) {
    if (_actions.IsEmpty()) return onComplete();
    _onComplete = onComplete;
    _inProgress.Clear();
    for (int i = 0; i < _actions.Count(); ++i) _inProgress.Add(i);
    for (int i = 0; i < _actions.Count(); ++i)
        _actions[i]->Execute({this, [this, i] { OnActionDone(i); }});
}

// With three actions, reports from 2, 0 and 1 leave [0, 1], [1] and then nothing, and only the
// last one calls back.
void TutorialModuleStep::OnActionDone(int index) {
    _inProgress.Remove(index);
    if (_inProgress.IsEmpty()) std::exchange(_onComplete, {})();
}

TutorialModule::TutorialModule(Shared<TutorialModuleData> data) : Data(std::move(data)) {
    for (const TutorialModuleStepData& step : Data->Steps)
        _steps.Add(Make<TutorialModuleStep>(step));
}

void TutorialModule::Execute(Action<> onComplete) {
    if (_steps.IsEmpty()) return onComplete();
    _onComplete = std::move(onComplete);
    StartStep(0);
}

void TutorialModule::HardStop() {
    if (_steps.HasIndex(_currentStep)) _steps[_currentStep]->HardStop();
}

void TutorialModule::CheatSkipStep() {
    if (_steps.HasIndex(_currentStep)) _steps[_currentStep]->CheatSkip();
}

void TutorialModule::StartStep(int index) {
    _currentStep = index;
    OnStep(index);
    _steps[index]->Execute({this, [this, index] { OnStepDone(index); }});
}

void TutorialModule::OnStepDone(int index) {
    ViewEventBus::Publish(EventCompleteTutorialStep{.Module = Data->Id(), .Step = index});
    if (_steps.HasIndex(index + 1)) return StartStep(index + 1);
    // Taken out before the call, since the callback may execute this module again and store a new
    // one.
    std::exchange(_onComplete, {})();
}

} // namespace Source

// Passes animation commands on to the animators of a building or a prop, and restarts the effects
// that their clips ask for.
#pragma once

#include "core/observables/event_variable.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace Engine {
class Animator;
}

namespace Source {

class BuildingUpgradeAnimator;

class BuildingUpgradeAnimationActivator : public Component {
public:
    void Describe(Fields& fields) override;

    void Play_Open();
    void Play_Close();
    void Play_Action(bool isAction);
    void Set_Trigger(const std::string& trigger);
    void Play_Open_Delayed(float delay);
    void Play_Close_Delayed(float delay);
    // Fires the trigger again and again. A periodic chain goes on beside it.
    void Play_TriggerSequence(const std::string& trigger);
    void Stop_TriggerSequence() { _triggerCoroutine.Stop(); }

    void RegisterAnimator(BuildingUpgradeAnimator& animator);
    // Also cancels a delayed close.
    void UnregisterAnimator(BuildingUpgradeAnimator& animator);

private:
    void OnEnable() override;
    void OnDisable() override { Stop_TriggerSequence(); }
    Routine PlayPeriodicChain();
    Routine RepeatTrigger(std::string trigger);
    void RestartEffect(const std::string& key);

    Map<std::string, Handle<Node>> _vfxLookup;
    float _maxRandomDelayForTrigger = 0;
    // By whole seconds from the start of a cycle.
    Map<int, std::string> _periodicChainTriggers;

    Set<Handle<BuildingUpgradeAnimator>> _animators;
    RoutineHandle _triggerCoroutine;
    Tween _delayCloseTween;
};

// Takes the commands of the activator above it, while it is enabled.
class BuildingUpgradeAnimator : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    void Play_Open() { Set_Trigger(_openAnimationKey); }
    void Play_Close() { Set_Trigger(_closeAnimationKey); }
    void Play_Action(bool isAction);
    void Set_Trigger(const std::string& trigger);
    void AnimationEvent(const std::string& key);

    // The effect that a clip asked for last.
    EventVariable<std::string> VfxSpawnTrigger;

private:
    void OnEnable() override { _activator->RegisterAnimator(*this); }
    void OnDisable() override;

    Handle<BuildingUpgradeAnimationActivator> _activator;
    Handle<Animator> _animator;
    std::string _openAnimationKey = "Open";
    std::string _closeAnimationKey = "Close";
    std::string _actionAnimationKey = "IsAction";
    std::string _eventKeyPostfix;
};

} // namespace Source

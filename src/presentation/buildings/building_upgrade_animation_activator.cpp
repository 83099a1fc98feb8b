/*
 * Fans animation commands out to a set of animators and turns requests from their clips back into
 * restarted effects. Animators join the set when enabled and leave it when disabled, so a command
 * reaches only those registered at that moment. Commands run down to the engine animators as
 * triggers or a bool; clip events run up through VfxSpawnTrigger to RestartEffect. The periodic
 * chain and the repeated trigger store their routine in the same handle.
 */
#include "presentation/buildings/building_upgrade_animation_activator.h"

#include "core/scene/engine_object_extensions.h"
#include "engine/async/waits.h"
#include "engine/base/random.h"
#include "engine/stage/animator.h"

namespace Source {

void BuildingUpgradeAnimationActivator::Describe(Fields& fields) {
    using Self = BuildingUpgradeAnimationActivator;
    HARTHOLD_FIELDS(fields, _vfxLookup, _maxRandomDelayForTrigger, _periodicChainTriggers);
    fields.Handler("Play_Open", &Self::Play_Open);
    fields.Handler("Play_Close", &Self::Play_Close);
    fields.Handler("Play_Action", &Self::Play_Action);
    fields.Handler("Set_Trigger", &Self::Set_Trigger);
    fields.Handler("Play_Open_Delayed", &Self::Play_Open_Delayed);
    fields.Handler("Play_Close_Delayed", &Self::Play_Close_Delayed);
    fields.Handler("Play_TriggerSequence", &Self::Play_TriggerSequence);
    fields.Handler("Stop_TriggerSequence", &Self::Stop_TriggerSequence);
}

void BuildingUpgradeAnimationActivator::Play_Open() {
    for (const auto& animator : _animators) animator->Play_Open();
}

void BuildingUpgradeAnimationActivator::Play_Close() {
    for (const auto& animator : _animators) animator->Play_Close();
}

void BuildingUpgradeAnimationActivator::Play_Action(bool isAction) {
    for (const auto& animator : _animators) animator->Play_Action(isAction);
}

void BuildingUpgradeAnimationActivator::Set_Trigger(const std::string& trigger) {
    for (const auto& animator : _animators) animator->Set_Trigger(trigger);
}

void BuildingUpgradeAnimationActivator::Play_Open_Delayed(float delay) {
    Tweens::DelayedCall(delay, {this, &BuildingUpgradeAnimationActivator::Play_Open});
}

void BuildingUpgradeAnimationActivator::Play_Close_Delayed(float delay) {
    _delayCloseTween =
        Tweens::DelayedCall(delay, {this, &BuildingUpgradeAnimationActivator::Play_Close});
}

void BuildingUpgradeAnimationActivator::Play_TriggerSequence(const std::string& trigger) {
    _triggerCoroutine = StartRoutine(RepeatTrigger(trigger));
}

void BuildingUpgradeAnimationActivator::RegisterAnimator(BuildingUpgradeAnimator& animator) {
    // Registering the same animator again ends here, so it can't subscribe twice and restart an
    // effect twice for one event.
    if (!_animators.Add(&animator)) return;
    animator.VfxSpawnTrigger.AddListener(this, &BuildingUpgradeAnimationActivator::RestartEffect,
                                         true);
}

void BuildingUpgradeAnimationActivator::UnregisterAnimator(BuildingUpgradeAnimator& animator) {
    if (!_animators.Remove(&animator)) return;
    animator.VfxSpawnTrigger.RemoveListenersOf(this);
    // One tween serves the whole set, so the first animator to leave cancels the pending close for
    // the others too.
    _delayCloseTween.Kill();
}

void BuildingUpgradeAnimationActivator::OnEnable() {
    for (const auto& [key, effect] : _vfxLookup) SetActiveSafe(effect, false);
    if (!_periodicChainTriggers.IsEmpty()) _triggerCoroutine = StartRoutine(PlayPeriodicChain());
}

Routine BuildingUpgradeAnimationActivator::PlayPeriodicChain() {
    // A random offset on each start keeps copies that are enabled together from firing in step.
    co_await Seconds(Random::Range(0.0f, _maxRandomDelayForTrigger));
    while (true) {
        int elapsed = 0;
        for (const auto& [time, trigger] : _periodicChainTriggers) {
            // The keys count from the start of the cycle, so each wait is the difference to the
            // previous key. Keys 2 and 5, visited in that order, give waits of 2 and 3 seconds;
            // the next cycle starts again from 0 right after the last trigger.
            co_await Seconds(static_cast<float>(time - std::exchange(elapsed, time)));
            Set_Trigger(trigger);
        }
    }
}

// Takes the trigger by value, because the routine goes on after the caller's string may be gone.
Routine BuildingUpgradeAnimationActivator::RepeatTrigger(std::string trigger) {
    while (true) {
        // Here the field is a fixed interval, not an upper bound, and the first trigger also waits
        // for it.
        co_await Seconds(_maxRandomDelayForTrigger);
        Set_Trigger(trigger);
    }
}

void BuildingUpgradeAnimationActivator::RestartEffect(const std::string& key) {
    if (!IsBlank(key)) ReactivateSafe(_vfxLookup.GetOr(key));
}

void BuildingUpgradeAnimator::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _activator, _animator, _openAnimationKey, _closeAnimationKey,
                    _actionAnimationKey, _eventKeyPostfix);
    fields.Handler("AnimationEvent", &BuildingUpgradeAnimator::AnimationEvent);
}

void BuildingUpgradeAnimator::OnLoaded() {
    if (!_animator) _animator = GetNode().GetComponent<Animator>();
    if (!_activator) _activator = GetNode().GetComponentAbove<BuildingUpgradeAnimationActivator>();
    // OnEnable and the play methods use both handles unchecked, so a missing one has to stop the
    // loading here.
    if (!_animator || !_activator)
        throw StateError("needs an animator beside it and an activator above it");
}

void BuildingUpgradeAnimator::Play_Action(bool isAction) {
    if (!IsBlank(_actionAnimationKey)) _animator->SetBool(_actionAnimationKey, isAction);
}

void BuildingUpgradeAnimator::Set_Trigger(const std::string& trigger) {
    // Play_Open and Play_Close pass through here as well, so a blank key switches that command off
    // for this animator.
    if (!IsBlank(trigger)) _animator->SetTrigger(trigger);
}

void BuildingUpgradeAnimator::AnimationEvent(const std::string& key) {
    const std::string announced = key + _eventKeyPostfix;
    // A clip may ask for the same effect twice in a row. The value then stays the same, so the
    // event is forced to restart the effect again. Key "Smoke" with postfix "_2" announces
    // "Smoke_2", which must be the key in the activator's _vfxLookup.
    announced == VfxSpawnTrigger.Value() ? VfxSpawnTrigger.ForceEvent()
                                         : VfxSpawnTrigger.SetValue(announced);
}

void BuildingUpgradeAnimator::OnDisable() {
    if (_activator) _activator->UnregisterAnimator(*this);
}

} // namespace Source

/*
 * Plays the animations that a spot repeats while it is in use. The base class owns the routine and
 * each subclass supplies its body as a coroutine, so starting and stopping work alike for all of
 * them. Commands to characters are written to the CustomAnimationKey of a view, either the spot's
 * own or its partner's, while a prop is triggered directly on its animator.
 */
#include "presentation/interactables/interactable_animation_params.h"

#include "core/scene/coroutine_helper.h"
#include "engine/base/random.h"
#include "presentation/buildings/building_upgrade_animation_activator.h"

namespace Source {

namespace {

using AnimationCommand = CustomInteractableAnimationData;

// Draws anew on each call: bounds of (2, 5) wait between 2 and 5 seconds, and equal bounds give a
// fixed wait.
Wait RandomSeconds(Vec2 bounds) { return Seconds(Random::Range(bounds.x, bounds.y)); }

void TriggerAfter(float delay, const Handle<InteractableObjectView>& view, const std::string& key) {
    // Takes copies of the handle and the key, because the references passed in need not last until
    // the delay ends.
    const auto fire = [view, key] {
        view->CustomAnimationKey.SetValue(AnimationCommand::Trigger(key));
    };
    CoroutineHelper::After(delay, {view, fire});
}

} // namespace

void InteractableRepeatingParam::Describe(Fields& fields) {
    fields("_self", _self);
    // Templates bind the method by this string, so it has to stay in step with them.
    fields.Handler("PlayRepeatedAction", &InteractableRepeatingParam::PlayRepeatedAction);
}

// A view named by the template wins; the one on the same node is only the fallback.
void InteractableRepeatingParam::OnLoaded() {
    if (!_self) _self = OwnView();
}

void InteractableRepeatingParam::PlayRepeatedAction(bool active) {
    // Stopping first keeps it to one routine: a second start begins the sequence afresh instead of
    // running two side by side.
    _routine.Stop();
    if (active) _routine = StartRoutine(Repeat());
}

void InteractableObjectParam_AnimationTriggerData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ActionDelayBounds, ActionDurationBounds, AnimationKey,
                    IsAnimationTrigger);
}

void InteractableObjectParam_AnimationTrigger::Describe(Fields& fields) {
    InteractableRepeatingParam::Describe(fields);
    fields("_animationData", _animationData);
}

Routine InteractableObjectParam_AnimationTrigger::Repeat() {
    // An empty list ends the routine at once; without this test the loop would spin forever, never
    // reaching a wait. The entry is a reference held across both waits, so the list must not
    // change while this runs.
    while (!_animationData.IsEmpty()) {
        for (const auto& entry : _animationData) {
            const auto command =
                entry.IsAnimationTrigger ? AnimationCommand::Trigger : AnimationCommand::Bool;
            // With a delay of (1, 2) and a duration of (3, 4), the command goes out after 1 to 2
            // seconds and is followed by an empty one 3 to 4 seconds later. Then the next entry's
            // delay begins.
            co_await RandomSeconds(entry.ActionDelayBounds);
            _self->CustomAnimationKey.SetValue(command(entry.AnimationKey));
            co_await RandomSeconds(entry.ActionDurationBounds);
            _self->CustomAnimationKey.SetValue(command(""));
        }
    }
}

void InteractableObjectParam_TriggeredProp::Describe(Fields& fields) {
    InteractableRepeatingParam::Describe(fields);
    // Required, since Repeat uses the animator without a test.
    fields.Required("_propAnimator", _propAnimator);
    HARTHOLD_FIELDS(fields, _triggerDelay, _selfTrigger, _propTrigger);
}

Routine InteractableObjectParam_TriggeredProp::Repeat() {
    // Fires at once and then after each delay: a delay of 4 gives 0, 4, 8 seconds and so on until
    // stopped. The wait is the loop's one point of suspension.
    while (true) {
        _self->CustomAnimationKey.SetValue(AnimationCommand::Trigger(_selfTrigger));
        _propAnimator->Set_Trigger(_propTrigger);
        co_await Seconds(_triggerDelay);
    }
}

void InteractableObjectParam_RequiredPairInteractable::Describe(Fields& fields) {
    using Self = InteractableObjectParam_RequiredPairInteractable;
    InteractableRepeatingParam::Describe(fields);
    HARTHOLD_FIELDS(fields, Pair, _canManagePairAnimator, _pairAnimationBoolKey,
                    _setBoolWithRepeatedAction, _hasRepeatCap, _repeatCap, _isRepeatedInteraction,
                    _selfAnimationTriggerKey, _pairAnimationTriggerKey, _repeatDelay,
                    _repeatAction);
    fields.Handler("TriggerSelfAction", &Self::TriggerSelfAction);
    fields.Handler("TriggerPairAction", &Self::TriggerPairAction);
}

// A missing partner, or one that has no origin yet, counts as not occupied.
bool InteractableObjectParam_RequiredPairInteractable::IsPairOccupied() const {
    return Pair && Pair->GetViewOrigin() && Pair->GetViewOrigin()->IsOccupied;
}

void InteractableObjectParam_RequiredPairInteractable::PlayInteractionForPair(bool active) {
    if (!Pair || !_canManagePairAnimator) return;
    if (_setBoolWithRepeatedAction) HoldPairAnimation(active);
    // In repeated mode the flag is held only if _setBoolWithRepeatedAction asked for it above.
    if (_isRepeatedInteraction) return PlayRepeatedAction(active);
    HoldPairAnimation(active);
}

// Letting go writes null rather than a command with an empty key, so listeners must accept null.
// The caller has to make sure that Pair is set.
void InteractableObjectParam_RequiredPairInteractable::HoldPairAnimation(bool isHeld) const {
    Pair->CustomAnimationKey.SetValue(isHeld ? AnimationCommand::Bool(_pairAnimationBoolKey)
                                             : nullptr);
}

Routine InteractableObjectParam_RequiredPairInteractable::Repeat() {
    // The first action comes without a wait. A cap of 5 and a delay of 10 act at 0, 10, 20, 30 and
    // 40 seconds, and the routine ends at 50.
    for (int repeats = 0; !_hasRepeatCap || repeats < _repeatCap; ++repeats) {
        _repeatAction();
        co_await Seconds(_repeatDelay);
    }
}

void InteractableObjectParam_RequiredPairInteractable::TriggerSelfAction(float delay) {
    TriggerAfter(delay, _self, _selfAnimationTriggerKey);
}

void InteractableObjectParam_RequiredPairInteractable::TriggerPairAction(float delay) {
    TriggerAfter(delay, Pair, _pairAnimationTriggerKey);
}

} // namespace Source

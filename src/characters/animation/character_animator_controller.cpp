/*
 * Drives the animator's walking flag and pose flags from a character's view origin. Four fields
 * each remember the name of at most one flag, and SwapFlag changes them so that a new pose from
 * one source replaces the old one from that source. SetOrigin adds its listeners to those already
 * there, so Unsubscribe has to run before another character is bound.
 */
#include "characters/animation/character_animator_controller.h"

#include "engine/stage/animator.h"
#include "presentation/interactables/interactable_object_params.h"

namespace Source {

void DefaultCharacterAnimatorController::SetOrigin(const Shared<CharacterViewOrigin>& origin) {
    using Self = DefaultCharacterAnimatorController;
    const auto onPathPoint = [this](const auto& point) {
        SwapFlag(_currentInteractablePointBoolParam, point ? point->CustomAnimParam : "");
    };
    const auto onActionState = [this](const auto& state) {
        const bool isAnimated = state && state->Data && state->Data->UseAnimations;
        SwapFlag(_currentInteractionBoolParam, "");
        SwapFlag(_lastAnimationKey, isAnimated ? state->Data->AnimationKey : "");
    };
    origin->IsMoving.AddListener(_subs, {this, &Self::OnMovingChanged}, true);
    origin->CurrentInteractedObject.AddListener(_subs, {this, &Self::OnInteractedObjectChanged},
                                                true);
    origin->CurrentInteractablePathPoint.AddListener(_subs, {this, onPathPoint}, true);
    origin->CurrentInteractableActionState.AddListener(_subs, {this, onActionState}, true);
}

void DefaultCharacterAnimatorController::Unsubscribe() {
    // The flag names stay in their fields, so a later SwapFlag can still switch off what this
    // character left on.
    _subs.Dispose();
    _customKeySubs.Dispose();
}

void DefaultCharacterAnimatorController::OnMovingChanged(bool isMoving) {
    // Walking ends a custom pose, and stopping doesn't bring it back; that takes a new key.
    if (isMoving) SwapFlag(_currentCustomInteractionBoolParam, "");
    CharacterAnimator->SetBool("IsMoving", isMoving);
}

// A point's blend numbers stay set until another point sets them.
void DefaultCharacterAnimatorController::OnInteractedObjectChanged(
    const Handle<InteractableObjectView>& point) {
    // From here on the last point's key changes must go unheard, even when no new point follows.
    _customKeySubs.Dispose();
    SwapFlag(_currentInteractionBoolParam, point ? point->InteractAnimationBoolParam : "");
    if (!point) return;
    for (const auto& [name, value] : point->InteractAnimationBlendParams)
        CharacterAnimator->SetInteger(name, value);
    point->CustomAnimationKey.AddListener(
        _customKeySubs, {this, &DefaultCharacterAnimatorController::OnCustomKeyChanged}, true);
}

void DefaultCharacterAnimatorController::OnCustomKeyChanged(
    const Shared<CustomInteractableAnimationData>& key) {
    // A trigger is fired and leaves the current custom flag as it is.
    if (key && key->IsTrigger) return CharacterAnimator->SetTrigger(key->AnimationTriggerKey);
    SwapFlag(_currentCustomInteractionBoolParam, key ? key->AnimationBoolKey : "");
}

void DefaultCharacterAnimatorController::SwapFlag(std::string& current, std::string next) const {
    // Off before on matters when both names are the same: from "Sit" to "Sit" the flag ends true,
    // where the other order would leave it false.
    if (!current.empty()) CharacterAnimator->SetBool(current, false);
    current = std::move(next);
    if (!current.empty()) CharacterAnimator->SetBool(current, true);
}

} // namespace Source

/*
 * Gives each kind of character other than guests its animator controller and its manner of
 * turning. The shared base calls these overrides; each rotation override builds on the common
 * turn, and the employee's can replace it with a rotation taken from the current action. The
 * manager, paid offer, rich guy and card views add an idle heading for when they stand still.
 */
#include "characters/views/staff_views.h"

#include "characters/animation/kind_animator_controllers.h"
#include "presentation/interactables/interactable_object_params.h"

namespace Source {

Shared<BaseCharacterAnimatorController> EmployeeCharacterView::CreateAnimatorController() {
    return Make<EmployeeCharacterAnimatorController>(_animator);
}

void EmployeeCharacterView::UpdateRotation() {
    if (Origin()) {
        const auto& state = Origin()->CurrentInteractableActionState.Value();
        // The state, its view and its data may each be missing, and then the employee turns in the
        // common way. The view's rotation is read on each call, so the employee follows it if it
        // turns.
        if (state && state->View && state->Data && state->Data->OverrideRotation)
            return EaseRotationTo(state->View->Rotation());
    }
    GenericCharacterView::UpdateRotation();
}

void ManagerCharacterView::Describe(Fields& fields) {
    GenericCharacterView::Describe(fields);
    fields("_needUpdateRotation", _needUpdateRotation);
}

Shared<BaseCharacterAnimatorController> ManagerCharacterView::CreateAnimatorController() {
    return Make<ManagerCharacterAnimatorController>(_animator);
}

void ManagerCharacterView::UpdateRotation() {
    // With the flag off, both the common turn and the idle heading are skipped, so this method
    // leaves the rotation alone.
    if (!_needUpdateRotation) return;
    GenericCharacterView::UpdateRotation();
    HeadIdlyWhileStanding();
}

void DefaultCharacterAnimationsSet::Describe(Fields& fields) { fields("Animations", Animations); }

void PaidOfferCharacterView::Describe(Fields& fields) {
    GenericCharacterView::Describe(fields);
    fields("AnimationsSet", AnimationsSet);
}

Shared<BaseCharacterAnimatorController> PaidOfferCharacterView::CreateAnimatorController() {
    // The view is passed along with the animator, which puts its public AnimationsSet within the
    // controller's reach.
    return Make<PaidOfferCharacterAnimatorController>(_animator, this);
}

void PaidOfferCharacterView::UpdateRotation() {
    GenericCharacterView::UpdateRotation();
    HeadIdlyWhileStanding();
}

Shared<BaseCharacterAnimatorController> RichGuyCharacterView::CreateAnimatorController() {
    // This kind has no controller class of its own and uses the default one, which needs just the
    // animator.
    return Make<DefaultCharacterAnimatorController>(_animator);
}

void RichGuyCharacterView::UpdateRotation() {
    GenericCharacterView::UpdateRotation();
    HeadIdlyWhileStanding();
}

Shared<BaseCharacterAnimatorController> CardCharacterView::CreateAnimatorController() {
    return Make<CardCharacterAnimatorController>(_animator);
}

void CardCharacterView::UpdateRotation() {
    GenericCharacterView::UpdateRotation();
    HeadIdlyWhileStanding();
}

} // namespace Source

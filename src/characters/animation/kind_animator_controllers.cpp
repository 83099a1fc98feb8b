/*
 * Adds the parameters of guests, employees, managers and paid offer characters to the shared
 * walking and pose handling. GenericCharacterAnimatorController::SetOrigin calls ListenTo after
 * the shared listeners are in place, and only if the origin is of the matching kind. The listeners
 * go into the inherited _subs, so the base's Unsubscribe drops them too.
 */
#include "characters/animation/kind_animator_controllers.h"

#include "characters/views/guest_character_view.h"
#include "characters/views/staff_views.h"
#include "core/scene/engine_object_extensions.h"
#include "core/utilities/random_util.h"
#include "engine/stage/animator.h"
#include "presentation/vehicles/transport_view.h"

namespace Source {

GuestCharacterAnimatorController::GuestCharacterAnimatorController(Handle<Animator> animator,
                                                                   Handle<GuestCharacterView> view)
    : GenericCharacterAnimatorController(std::move(animator)), _view(std::move(view)) {}

void GuestCharacterAnimatorController::ListenTo(const GuestCharacterViewOrigin& origin) {
    using Self = GuestCharacterAnimatorController;
    origin.CurrentTransport.AddListener(_subs, {this, &Self::OnTransportChanged}, true);
    origin.IsSleeping.AddListener(_subs, {this, &Self::OnSleepingChanged}, true);
}

void GuestCharacterAnimatorController::OnTransportChanged(
    const Handle<TransportView>& transport) const {
    // The guest's own shadow is off for as long as a transport carries them.
    SetActiveSafe(_view->ShadowRoot(), !transport);
    if (!transport) return CharacterAnimator->SetBool("IsOnMount", false);
    // Comes before the two parameters, so that they are set on the animator as it is after
    // rebinding.
    CharacterAnimator->Rebind();
    CharacterAnimator->SetBool("IsOnMount", true);
    // Written only on mounting; after dismounting the old number stays, with IsOnMount off.
    CharacterAnimator->SetInteger("MountType", transport->TransportType());
}

void GuestCharacterAnimatorController::OnSleepingChanged(bool isSleeping) const {
    CharacterAnimator->SetBool("IsSleeping", isSleeping);
}

// Only changes are heard, so what the view's last employee left behind is cleared first.
void EmployeeCharacterAnimatorController::ListenTo(const EmployeeCharacterViewOrigin& origin) {
    using Self = EmployeeCharacterAnimatorController;
    OnFlagsChanged({});
    OnWorkPlaceIndexChanged(0);
    origin.Flags.AddListener(_subs, {this, &Self::OnFlagsChanged}, false);
    origin.WorkPlaceIndex.AddListener(_subs, {this, &Self::OnWorkPlaceIndexChanged}, false);
}

void EmployeeCharacterAnimatorController::OnFlagsChanged(EmployeeCharacterFlags flags) const {
    constexpr int truck = static_cast<int>(EmployeeCharacterFlags::DrivingCleaningTruck);
    // Tests a single flag, so the others don't matter, and the empty set that ListenTo passes
    // gives false.
    CharacterAnimator->SetBool("WithCleaningTruck", (static_cast<int>(flags) & truck) != 0);
}

void EmployeeCharacterAnimatorController::OnWorkPlaceIndexChanged(int index) const {
    CharacterAnimator->SetInteger("WorkPlaceIndex", index);
}

void ManagerCharacterAnimatorController::ListenTo(const ManagerCharacterViewOrigin& origin) {
    // With true the current value is sent at once, which overwrites the mood that the view's last
    // manager left.
    origin.IsAngry.AddListener(_subs, {this, &ManagerCharacterAnimatorController::OnAngryChanged},
                               true);
}

void ManagerCharacterAnimatorController::OnAngryChanged(bool isAngry) const {
    CharacterAnimator->SetBool("IsAngry", isAngry);
}

PaidOfferCharacterAnimatorController::PaidOfferCharacterAnimatorController(
    Handle<Animator> animator, Handle<PaidOfferCharacterView> view)
    : GenericCharacterAnimatorController(std::move(animator)), _view(std::move(view)) {}

void PaidOfferCharacterAnimatorController::ListenTo(const PaidOfferCharacterViewOrigin& origin) {
    origin.CanPlaySpecialAnimation.AddListener(
        _subs, {this, &PaidOfferCharacterAnimatorController::OnSpecialAnimationChanged}, true);
}

void PaidOfferCharacterAnimatorController::OnSpecialAnimationChanged(bool canPlay) const {
    const List<WeightedAnimationParam>& animations = _view->AnimationsSet.Animations;
    if (animations.IsEmpty()) return;
    if (!canPlay) {
        // The pick isn't remembered, so the parameter of each animation in the set is switched
        // off.
        for (const auto& animation : animations)
            CharacterAnimator->SetBool(animation.HashedParam(), false);
        return;
    }
    // The weights are in the order of the animations, so the pick serves as an index into the same
    // list.
    const int pick = RandomUtil::RollChances(
        animations.Select([](const auto& animation) { return animation.Weight(); }));
    // A pick outside the list, or an entry without a parameter, starts no special animation.
    if (animations.HasIndex(pick) && animations[pick].IsParamDefined())
        CharacterAnimator->SetBool(animations[pick].HashedParam(), true);
}

} // namespace Source

// The animator parameters that only one kind of character has.
#pragma once

#include "characters/animation/character_animator_controller.h"

namespace Source {

// Declared only, because the classes below name these types inside handles. Source that uses their
// members has to include their headers.
class GuestCharacterView;
class PaidOfferCharacterView;
class TransportView;

// "IsSleeping", "IsOnMount" and "MountType".
class GuestCharacterAnimatorController
    : public GenericCharacterAnimatorController<GuestCharacterViewOrigin> {
public:
    // Takes the view besides the animator, so the base constructors are not inherited as they are
    // for employees and managers.
    GuestCharacterAnimatorController(Handle<Animator> animator, Handle<GuestCharacterView> view);

private:
    // Private in this class, so callers outside come through the base class, with the origin type
    // that the template argument fixes.
    void ListenTo(const GuestCharacterViewOrigin& origin) override;
    // Const, as are the other handlers: a change is passed on and no copy of it is kept in a
    // member here.
    void OnTransportChanged(const Handle<TransportView>& transport) const;
    void OnSleepingChanged(bool isSleeping) const;

    Handle<GuestCharacterView> _view;
};

// "WithCleaningTruck" and "WorkPlaceIndex".
class EmployeeCharacterAnimatorController
    : public GenericCharacterAnimatorController<EmployeeCharacterViewOrigin> {
public:
    using GenericCharacterAnimatorController::GenericCharacterAnimatorController;

private:
    void ListenTo(const EmployeeCharacterViewOrigin& origin) override;
    // Gets the whole set in one value, so one handler answers for a change of any flag.
    void OnFlagsChanged(EmployeeCharacterFlags flags) const;
    void OnWorkPlaceIndexChanged(int index) const;
};

// "IsAngry".
class ManagerCharacterAnimatorController
    : public GenericCharacterAnimatorController<ManagerCharacterViewOrigin> {
public:
    using GenericCharacterAnimatorController::GenericCharacterAnimatorController;

private:
    void ListenTo(const ManagerCharacterViewOrigin& origin) override;
    void OnAngryChanged(bool isAngry) const;
};

// The flags of the view's animation set.
class PaidOfferCharacterAnimatorController
    : public GenericCharacterAnimatorController<PaidOfferCharacterViewOrigin> {
public:
    // The order is animator, then view, as in the guest's controller.
    PaidOfferCharacterAnimatorController(Handle<Animator> animator,
                                         Handle<PaidOfferCharacterView> view);

private:
    void ListenTo(const PaidOfferCharacterViewOrigin& origin) override;
    void OnSpecialAnimationChanged(bool canPlay) const;

    Handle<PaidOfferCharacterView> _view;
};

// A pet only walks and rests.
using CardCharacterAnimatorController = DefaultCharacterAnimatorController;

} // namespace Source

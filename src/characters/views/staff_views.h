// The pictures of everyone who is not a guest. They differ in their animator controller and in
// the way they turn.
#pragma once

#include "characters/views/character_view.h"
#include "core/effects/weighted_animation_param.h"

namespace Source {

class EmployeeCharacterView : public GenericCharacterView<EmployeeCharacterViewOrigin> {
private:
    Shared<BaseCharacterAnimatorController> CreateAnimatorController() override;
    void UpdateRotation() override;
};

class ManagerCharacterView : public GenericCharacterView<ManagerCharacterViewOrigin> {
public:
    void Describe(Fields& fields) override;

private:
    Shared<BaseCharacterAnimatorController> CreateAnimatorController() override;
    void UpdateRotation() override;

    bool _needUpdateRotation = true;
};

struct DefaultCharacterAnimationsSet {
    List<WeightedAnimationParam> Animations;

    void Describe(Fields& fields);
};

class PaidOfferCharacterView : public GenericCharacterView<PaidOfferCharacterViewOrigin> {
public:
    void Describe(Fields& fields) override;

    // The special animations, one of which is played at each stop.
    DefaultCharacterAnimationsSet AnimationsSet;

private:
    Shared<BaseCharacterAnimatorController> CreateAnimatorController() override;
    void UpdateRotation() override;
};

class RichGuyCharacterView : public GenericCharacterView<RichGuyCharacterViewOrigin> {
private:
    Shared<BaseCharacterAnimatorController> CreateAnimatorController() override;
    void UpdateRotation() override;
};

class CardCharacterView : public GenericCharacterView<CardCharacterViewOrigin> {
private:
    Shared<BaseCharacterAnimatorController> CreateAnimatorController() override;
    void UpdateRotation() override;
};

} // namespace Source

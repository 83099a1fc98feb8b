// The parameters of a spot that play animations of their own while it is used.
#pragma once

#include "presentation/interactables/interactable_object_view.h"

namespace Source {

class BuildingUpgradeAnimationActivator;

// A parameter with one routine, which ends when it is stopped or its node is deactivated.
class InteractableRepeatingParam : public InteractableObjectViewParam {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    // A template binds it, usually to the view's `OnInteractionStart` and `OnInteractionEnd`.
    void PlayRepeatedAction(bool active);

protected:
    virtual Routine Repeat() = 0;

    Handle<InteractableObjectView> _self;

private:
    RoutineHandle _routine;
};

struct InteractableObjectParam_AnimationTriggerData {
    // The least and the most seconds.
    Vec2 ActionDelayBounds;
    Vec2 ActionDurationBounds;
    std::string AnimationKey;
    bool IsAnimationTrigger = false;

    void Describe(Fields& fields);
};

// Goes round a list of timed commands to the characters at the spot.
class InteractableObjectParam_AnimationTrigger : public InteractableRepeatingParam {
public:
    void Describe(Fields& fields) override;

private:
    Routine Repeat() override;

    List<InteractableObjectParam_AnimationTriggerData> _animationData;
};

// Keeps firing one trigger on the characters and another on a prop.
class InteractableObjectParam_TriggeredProp : public InteractableRepeatingParam {
public:
    void Describe(Fields& fields) override;

private:
    Routine Repeat() override;

    Handle<BuildingUpgradeAnimationActivator> _propAnimator;
    float _triggerDelay = 0;
    std::string _selfTrigger;
    std::string _propTrigger;
};

// The spot is usable only while its partner is taken, and animates the partner while it is used.
class InteractableObjectParam_RequiredPairInteractable : public InteractableRepeatingParam {
public:
    void Describe(Fields& fields) override;

    bool IsPairOccupied() const;
    void PlayInteractionForPair(bool active);
    void TriggerSelfAction(float delay);
    void TriggerPairAction(float delay);

    Handle<InteractableObjectView> Pair;

private:
    Routine Repeat() override;
    void HoldPairAnimation(bool isHeld) const;

    bool _canManagePairAnimator = true;
    std::string _pairAnimationBoolKey;
    bool _setBoolWithRepeatedAction = false;
    bool _hasRepeatCap = false;
    int _repeatCap = 5;
    bool _isRepeatedInteraction = false;
    std::string _selfAnimationTriggerKey;
    std::string _pairAnimationTriggerKey;
    float _repeatDelay = 10;
    BoundCalls _repeatAction;
};

} // namespace Source

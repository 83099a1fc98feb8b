// Two ways in which one use of a point is stretched over several places.
#pragma once

#include "characters/guests/guest_character_ai.h"
#include "presentation/interactables/interactable_object_params.h"

namespace Source {

// Moves the guest from cluster to cluster of a group of points. The service timer counts only
// while they stand at one, and its end ends the walk.
class GuestCharacterAI_InteractablesGroupProcessor : public Object {
public:
    GuestCharacterAI_InteractablesGroupProcessor(
        GuestCharacterAI& ai, Shared<Building> building,
        const Shared<InteractableObject>& startInteractable,
        Handle<InteractableObjectViewGroup> group, GuestCharacterAI::NextState stateAfterInteract);

    void Start();
    void Dispose();
    const Shared<InteractableObject>& CurrentInteractable() const { return _currentInteractable; }

    const Shared<InteractableObject> StartInteractable;
    // Raised once, with the last point.
    Signal<Shared<InteractableObject>, GuestActionResult> OnEndProcessing;

private:
    using Cluster = InteractableObjectViewGroup::Cluster;

    void ContinueProcessing();
    void MoveOn();
    void PickNextFromGroup();
    void EndProcessing(GuestActionResult result);
    void LetGo();

    Handle<GuestCharacterAI> _ai;
    Handle<InteractableObjectViewGroup> _group;
    Shared<Building> _building;
    GuestCharacterAI::NextState _stateAfterInteract;
    Shared<InteractableObject> _currentInteractable;
    const Cluster* _currentCluster = nullptr;
    bool _started = false;
    bool _ended = false;
};

// Walks the guest round the path of a point, pausing at each stop, until the use ends.
class GuestCharacterAI_InteractablePathProcessor : public Object {
public:
    GuestCharacterAI_InteractablePathProcessor(GuestCharacterAI& ai,
                                               Shared<InteractableObject> targetInteractable,
                                               Handle<InteractableObjectParam_Path> pathParam);

    void Start();
    void Dispose();
    // None while walking.
    const EventVariable<Shared<InteractableObjectPathPoint>>& CurrentPoint() const {
        return _currentPoint;
    }

    const Shared<InteractableObject> TargetInteractable;
    // Raised once.
    Signal<> OnDispose;

private:
    void ProcessPath();
    void OnWalkEnd(bool hasArrived);
    void PickNextPoint();

    Handle<GuestCharacterAI> _ai;
    Handle<InteractableObjectParam_Path> _pathParam;
    EventVariable<Shared<InteractableObjectPathPoint>> _currentPoint;
    int _currentPointInd = 0;
    bool _started = false;
};

} // namespace Source

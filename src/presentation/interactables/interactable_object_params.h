// The parameters of a spot that only hold data for the characters who use it.
#pragma once

#include "core/scene/int_scene_event.h"
#include "presentation/interactables/interactable_object_view.h"

namespace Source {

ENGINE_ENUM(InteractableActionType, Idle, Work, EndInteraction);

struct InteractableStateParams {
    InteractableActionType ActionType = InteractableActionType::Idle;
    // How long a guest shows `EndInteraction` before leaving.
    float Duration = -1;
    bool UseAnimations = false;
    std::string AnimationKey;
    // The employee takes the rotation of the parameter's node.
    bool OverrideRotation = false;

    void Describe(Fields& fields);
};

struct InteractableStateParamsData {
    Handle<Node> View;
    std::optional<InteractableStateParams> Data;
};

class InteractableObjectParam_ActionStates : public InteractableObjectViewParam {
public:
    void Describe(Fields& fields) override;

    void Add(InteractableStateParams state) { _interactableActionStates.Add(std::move(state)); }
    // Without `Data` when no state of that type is listed.
    InteractableStateParamsData GetInteractableActionState(InteractableActionType type) const;

private:
    List<InteractableStateParams> _interactableActionStates;
};

class InteractableObjectParam_CharacterNaked : public InteractableObjectViewParam {};

class InteractableObjectParam_HideCharacter : public InteractableObjectViewParam {};

class InteractableObjectParam_FollowTransform : public InteractableObjectViewParam {
public:
    void Describe(Fields& fields) override;

    Handle<Node> TransformToFollow;
};

struct InteractableObjectPathPoint {
    Handle<Node> Point;
    // Seconds.
    float WaitingTime = 3;
    std::string CustomAnimParam;
    // Both with the character's id.
    IntSceneEvent OnStartUse;
    IntSceneEvent OnEndUse;

    void Describe(Fields& fields);
};

// The guest walks a loop of points instead of standing at the spot.
class InteractableObjectParam_Path : public InteractableObjectViewParam {
public:
    void Describe(Fields& fields) override;

    bool TeleportToFirstPoint = false;
    List<InteractableObjectPathPoint> PathPoints;
};

class InteractableObjectParam_ServeSettings : public InteractableObjectViewParam {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    // An employee comes to serve whoever is here.
    bool IsServiced = false;
    // On a work place: the employee who works here never goes serving.
    bool EmployeeNotServe = false;
    // Where the employee stands to serve; this spot unless the template names another.
    Handle<InteractableObjectView> ServeInteractableTarget;
};

} // namespace Source

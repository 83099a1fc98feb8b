/*
 * Binds template fields to the data that a spot carries for its characters. The only logic is the
 * lookup of a state by its action type and the default place for serving.
 */
#include "presentation/interactables/interactable_object_params.h"

namespace Source {

void InteractableStateParams::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ActionType, Duration, UseAnimations, AnimationKey, OverrideRotation);
}

void InteractableObjectParam_ActionStates::Describe(Fields& fields) {
    fields("_interactableActionStates", _interactableActionStates);
}

// The node is returned in either case, the state as a copy. With Idle and Work listed, asking for
// EndInteraction gives the node and an empty optional.
InteractableStateParamsData InteractableObjectParam_ActionStates::GetInteractableActionState(
    InteractableActionType type) const {
    const InteractableStateParams* state =
        _interactableActionStates.Find([&](const auto& other) { return other.ActionType == type; });
    return {&GetNode(), state ? std::optional(*state) : std::nullopt};
}

void InteractableObjectParam_FollowTransform::Describe(Fields& fields) {
    fields.Required("TransformToFollow", TransformToFollow);
}

void InteractableObjectPathPoint::Describe(Fields& fields) {
    fields.Required("Point", Point);
    HARTHOLD_FIELDS(fields, WaitingTime, CustomAnimParam, OnStartUse, OnEndUse);
}

void InteractableObjectParam_Path::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, TeleportToFirstPoint, PathPoints);
}

void InteractableObjectParam_ServeSettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, IsServiced, EmployeeNotServe, ServeInteractableTarget);
}

// Runs after the fields are read, so that a target named by the template is kept.
void InteractableObjectParam_ServeSettings::OnLoaded() {
    if (!ServeInteractableTarget) ServeInteractableTarget = OwnView();
}

} // namespace Source

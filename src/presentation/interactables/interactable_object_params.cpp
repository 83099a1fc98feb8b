#include "presentation/interactables/interactable_object_params.h"

namespace Source {

void InteractableStateParams::Describe(Fields& fields) {
    fields("ActionType", ActionType);
    fields("Duration", Duration);
    fields("UseAnimations", UseAnimations);
    fields("AnimationKey", AnimationKey);
    fields("OverrideRotation", OverrideRotation);
}

void InteractableObjectParam_ActionStates::Describe(Fields& fields) {
    fields("_interactableActionStates", _interactableActionStates);
}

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
    fields("WaitingTime", WaitingTime);
    fields("CustomAnimParam", CustomAnimParam);
    fields("OnStartUse", OnStartUse);
    fields("OnEndUse", OnEndUse);
}

void InteractableObjectParam_Path::Describe(Fields& fields) {
    fields("TeleportToFirstPoint", TeleportToFirstPoint);
    fields("PathPoints", PathPoints);
}

void InteractableObjectParam_ServeSettings::Describe(Fields& fields) {
    fields("IsServiced", IsServiced);
    fields("EmployeeNotServe", EmployeeNotServe);
    fields("ServeInteractableTarget", ServeInteractableTarget);
}

void InteractableObjectParam_ServeSettings::OnLoaded() {
    if (!ServeInteractableTarget) ServeInteractableTarget = OwnView();
}

} // namespace Source

// Decides what a guest does next.
#pragma once

#include "characters/model/guest_character_skin_type.h"
#include "characters/model/guest_character_state.h"
#include "engine/scene/node.h"
#include "world/model/interactable_types.h"

namespace Source {

class InteractableObject;

// TODO(characters): the guest's mind. This is only what buildings and points ask of it.
class GuestCharacterAI : public Object {
public:
    GuestCharacterState State() const { return GuestCharacterState::Idle; }
    bool IsLeaving() const { return false; }
    float EpicMultiplayer() const { return 1; }
    GuestCharacterSkinType SkinType() const { return {}; }
    Handle<Node> ViewNode() const { return nullptr; }
    void ProduceIncomeAnimation(float /*amount*/, bool /*isBoosted*/) {}

    Shared<InteractableObject> LastInteractTarget;
    InteractableObjectActionType LastTargetAction{};
};

} // namespace Source

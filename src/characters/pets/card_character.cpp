/*
 * Sets up a pet with its own movement, which asks for routes of the Pets waypoint type, and an AI
 * that chooses where to go.
 */
#include "characters/pets/card_character.h"

#include "characters/pets/pet_character_ai.h"
#include "core/settings/settings_linker.h"
#include "world/navigation/waypoint_system.h"

namespace Source {

WaypointPath CardsWaypointMovement::GetPath(Vec3 destination) const {
    return Get::Service<WaypointSystem>()->GetPath(CurrentTargetPos(), destination,
                                                   MapWaypointType::Pets);
}

CardCharacter::CardCharacter(int id, Vec3 startPos)
    : BaseCharacter(
          id, Make<CardsWaypointMovement>(startPos, Get::Settings().Gameplay->CharactersWalkSpeed)),
      _ai(Make<PetCharacterAI>(*this)) {
    _ai->Start();
}

void CardCharacter::Destroy() {
    // Holds the character alive to the end of the method, as _ai is still needed after the base
    // class has let go.
    const auto self = Pin(this);
    BaseCharacter::Destroy();
    _ai->Destroy();
}

void CardCharacter::SetMovementPositions(const List<Handle<MapWaypoint>>& points) {
    _ai->SetMovementPoints(points);
}

} // namespace Source

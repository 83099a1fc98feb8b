// A pet from the player's cards, out in the location. It keeps to the pets' own paths.
#pragma once

#include "characters/base_character.h"

namespace Source {

class PetCharacterAI;

class CardsWaypointMovement : public WaypointMovement {
public:
    using WaypointMovement::WaypointMovement;

private:
    WaypointPath GetPath(Vec3 destination) const override;
};

class CardCharacter : public BaseCharacter<CardCharacterViewOrigin> {
public:
    CardCharacter(int id, Vec3 startPos);

    void Destroy() override;

    void SetSpeed(float speed) { Movement->SetSpeedCustom(speed); }
    void SetMovementPositions(const List<Handle<MapWaypoint>>& points);

private:
    Shared<PetCharacterAI> _ai;
};

} // namespace Source

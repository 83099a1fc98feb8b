// A pet goes from one free resting spot to another, and after a few rests walks out. It counts
// its time on the game clock's ticks, so it rests on while the clock stands.
#pragma once

#include "characters/character_ai_module.h"
#include "characters/generic_state_machine.h"
#include "characters/model/pet_character_state.h"
#include "characters/pets/card_character.h"

namespace Source {

class PetCharacterAI : public CharacterAIModule<CardCharacter> {
public:
    explicit PetCharacterAI(CardCharacter& character);

    void Start() override { PickNextPoint(); }
    void Destroy() override;

    PetCharacterState State() const { return _stateMachine.State(); }
    // Keeps those that are resting spots.
    void SetMovementPoints(const List<Handle<MapWaypoint>>& points);

private:
    void OnGameTimeTick(TimeSpan gameTime, float deltaTime);
    void PickNextPoint();
    void DoIdle();
    void LeaveLocation();
    void ReleasePoint();
    void GoTo(Vec3 position, const Action<>& onArrival);

    GenericStateMachine<PetCharacterState> _stateMachine;
    // The spot that the pet has reserved.
    Handle<MapWaypoint> _targetMapWaypoint;
    // Seconds left.
    float _idleDuration = 0;
    bool _isLeaving = false;
    int _idleCount = 0;
    List<Handle<MapWaypoint>> _movementPoints;
};

} // namespace Source

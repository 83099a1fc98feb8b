// The cleaner's job: go to a dirty room, clean it, and come back to the post.
#pragma once

#include "characters/employees/employee_character_ai.h"

namespace Source {

class RoomBuilding;
struct EventRoomDirtyStateChanged;

class EmployeeCharacterCleaningAI : public CharacterAIModule<EmployeeCharacter> {
public:
    EmployeeCharacterCleaningAI(EmployeeCharacter& character, EmployeeCharacterAI& baseAi);

    void Start() override { TryCleanAnyRoom(); }

private:
    void TryCleanAnyRoom();
    void OnRoomDirtyState(const EventRoomDirtyStateChanged& e);
    bool TryCleanRoom(const Shared<RoomBuilding>& room);
    void GoCleanRoom(const Shared<InteractableObject>& targetIntObj,
                     const Shared<RoomBuilding>& room);
    float CleaningDuration() const;

    Handle<EmployeeCharacterAI> _baseAi;
    Shared<RoomBuilding> _roomToClean;
};

} // namespace Source

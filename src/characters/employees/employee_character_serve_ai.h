// The job of everyone but the cleaners: attend to the guests at the building's served points, the
// nearest first, and stand at the post when nobody waits.
#pragma once

#include "characters/employees/employee_character_ai.h"

namespace Source {

class EmployeeCharacterServeAI : public CharacterAIModule<EmployeeCharacter> {
public:
    EmployeeCharacterServeAI(EmployeeCharacter& character, EmployeeCharacterAI& baseAi);

    void Start() override;
    void Destroy() override;

    Handle<InteractableObject> CurrentServeInteractableObject;
    List<Shared<InteractableObject>> ServiceInteractableObjects;
    // The worker at this post never goes serving.
    bool EmployeeNotServe = false;

private:
    void StopListening();
    bool TryServeNext();
    void TryServe(const Handle<InteractableObject>& interactable);
    void TryRelease(const Handle<InteractableObject>& interactable);
    void StopServing();

    Handle<EmployeeCharacterAI> _baseAi;
};

} // namespace Source

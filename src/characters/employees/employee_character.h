// One member of a service building's staff.
#pragma once

#include "characters/base_character.h"
#include "characters/model/employee_character_state.h"

namespace Source {

class EmployeeCharacterAI;
class InteractableObject;
class ServiceBuilding;

class EmployeeCharacter : public BaseCharacter<EmployeeCharacterViewOrigin> {
public:
    EmployeeCharacter(int id, Vec3 startPos);

    void Update(float deltaTime, float totalTime) override;
    void Destroy() override;

    EmployeeCharacterState State() const;
    EmployeeCharacterFlags Flags() const;
    // Outside the building's staff window this ends the employee's day on the spot.
    void TryTeleportToWork(bool enableWorkAi);

    // Setting it gives the employee its job; clearing it sends the employee home.
    EventVariable<Shared<ServiceBuilding>> JobBuilding;
    // Only chooses a variant of the view's animation.
    int WorkPlaceIndex = 0;
    // While false, the employee stands where it was created.
    bool IsWorkAiEnabled = false;

private:
    void ShowInteractedObject(const Shared<InteractableObject>& point);

    Shared<EmployeeCharacterAI> _ai;
};

} // namespace Source

/*
 * Ties a character to its AI: each Update runs the base character, then the AI, then copies the
 * outcome to ViewOrigin for the view.
 */
#include "characters/employees/employee_character.h"

#include "characters/employees/employee_character_ai.h"
#include "presentation/interactables/interactable_object_view.h"
#include "world/interactables/interactable_object.h"

namespace Source {

// _ai is declared after JobBuilding, so that variable exists when the AI's constructor starts to
// listen to it.
EmployeeCharacter::EmployeeCharacter(int id, Vec3 startPos)
    : BaseCharacter(id, startPos), _ai(Make<EmployeeCharacterAI>(*this)) {
    _ai->CurrentInteractedObject.AddListener(this, &EmployeeCharacter::ShowInteractedObject, false);
    _ai->Start();
}

void EmployeeCharacter::Update(float deltaTime, float totalTime) {
    BaseCharacter::Update(deltaTime, totalTime);
    _ai->Update(deltaTime, totalTime);
    Guarded([this] {
        // Flags is a plain field that announces no change, so it is copied every frame.
        ViewOrigin->Flags.SetValue(Flags());
        ViewOrigin->WorkPlaceIndex.SetValue(WorkPlaceIndex);
    });
}

void EmployeeCharacter::Destroy() {
    // Keeps the object alive past the base call, because _ai is still used after it.
    const auto self = Pin(this);
    BaseCharacter::Destroy();
    _ai->Destroy();
}

EmployeeCharacterState EmployeeCharacter::State() const { return _ai->State(); }

EmployeeCharacterFlags EmployeeCharacter::Flags() const { return _ai->Flags; }

void EmployeeCharacter::TryTeleportToWork(bool enableWorkAi) {
    // This may already start a walk or a departure; if no point is taken, nobody is moved below.
    if (!_ai->CurrentWorkPlace) _ai->TryGetToWorkingPlace();
    if (enableWorkAi) IsWorkAiEnabled = true;
    if (_ai->CurrentWorkPlace) Movement->Teleport(_ai->CurrentWorkPlace->Position(), true);
}

void EmployeeCharacter::ShowInteractedObject(const Shared<InteractableObject>& point) {
    ViewOrigin->CurrentInteractedObject.SetValue(point ? point->View : nullptr);
}

} // namespace Source

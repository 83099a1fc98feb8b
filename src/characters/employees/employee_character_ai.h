// An employee's day: take a work point, walk there, work, and walk to the exit when the job ends.
// What the work is, serving or cleaning, is left to a job module.
#pragma once

#include "characters/character_ai_module.h"
#include "characters/employees/employee_character.h"
#include "characters/generic_state_machine.h"
#include "presentation/interactables/interactable_object_params.h"
#include "world/model/interactable_types.h"

namespace Source {

class Building;

class EmployeeCharacterAI : public CharacterAIModule<EmployeeCharacter> {
public:
    explicit EmployeeCharacterAI(EmployeeCharacter& character);

    void Update(float deltaTime, float totalTime) override;
    void Destroy() override;

    EmployeeCharacterState State() const { return _stateMachine.State(); }
    bool IsLeaving() const { return _isLeaving; }

    // Takes the building's first free point for that action, without queuing.
    InteractableObjectOccupyResult TryOccupy(const Shared<Building>& building,
                                             InteractableObjectActionType action,
                                             Shared<InteractableObject>& point);
    void TryGetToWorkingPlace();

    // The callbacks are told whether the walk, or the interaction, reached its end.
    void GoTo(Vec3 position, const Action<bool>& callback);
    // Outside the staff window the employee leaves instead.
    void GoToWorkPlace(const Action<bool>& callback);
    void GoToServe(const InteractableObject& target);
    void GoToIdle();
    // Frees the target afterwards, unless the walk there fails.
    void InteractWith(const Shared<InteractableObject>& target, float duration,
                      const Action<bool>& callback);
    // A second call does nothing: it would end the first walk, and the employee with it.
    void LeaveLocation();

    void TryInterectableActionState(const Handle<InteractableObjectView>& view,
                                    InteractableActionType type);
    void ReleaseInterectableActionState();

    Shared<InteractableObject> CurrentWorkPlace;
    // The work point while working there, or a room's point while cleaning.
    EventVariable<Shared<InteractableObject>> CurrentInteractedObject;
    // The point to which the employee is walking for a timed interaction.
    EventVariable<Shared<InteractableObject>> CurrentInteractTarget;
    EmployeeCharacterFlags Flags{};

private:
    void OnJobBuildingChanged(const Shared<ServiceBuilding>& building);
    bool IsInStaffWindow() const;
    bool IsOnDuty() const;
    void StartWork();
    void GoAndShow(const Handle<InteractableObjectView>& view, InteractableActionType type);
    void BeginInteraction(const Shared<InteractableObject>& point);
    void EndInteraction(InteractableObject& point, const Action<bool>& callback);
    void Vacate(InteractableObject& point);
    void Vanish() { Character->Destroy(); }

    GenericStateMachine<EmployeeCharacterState> _stateMachine;
    Shared<CharacterAIModule<EmployeeCharacter>> _ai;
    bool _isLeaving = false;
    bool _needWorkStartInit = false;
    Signal<> _onNextInteractionEnd;
};

} // namespace Source

/*
 * Walks an employee to a work point, through its work and out to the exit, while the job module in
 * _ai decides what the work is. Update seeks a point while the state is Idle; the walk there ends
 * in StartWork, and the next Update calls the module's Start. The module then asks for walks and
 * timed interactions through the public methods here. LeaveLocation ends it all: _isLeaving is
 * never reset, and Vanish destroys the character after the last walk.
 */
#include "characters/employees/employee_character_ai.h"

#include "characters/employees/employee_character_cleaning_ai.h"
#include "characters/employees/employee_character_serve_ai.h"
#include "presentation/interactables/interactable_object_params.h"
#include "presentation/locations/location_view.h"
#include "world/buildings/service_building.h"
#include "world/clock/game_time_service.h"
#include "world/interactables/interactable_objects_system.h"
#include "world/locations/location_load_service.h"

namespace Source {

namespace {

// A location without an exit point sends its staff out through the spawn point.
Vec3 StaffExit() {
    const LocationView& location = *Get::Service<LocationLoadService>()->CurrentLocationView();
    const Handle<Node>& exit = location.EmployeeCharacterExitPoint;
    return (exit ? exit : location.EmployeeCharacterSpawnPoint)->Position();
}

} // namespace

EmployeeCharacterAI::EmployeeCharacterAI(EmployeeCharacter& character)
    : CharacterAIModule(character) {
    character.JobBuilding.AddListener(this, &EmployeeCharacterAI::OnJobBuildingChanged, false);
}

void EmployeeCharacterAI::Destroy() {
    CharacterAIModule::Destroy();
    if (_ai) _ai->Destroy();
}

// A new module is only made here; its Start waits until the employee has reached a work point.
void EmployeeCharacterAI::OnJobBuildingChanged(const Shared<ServiceBuilding>& building) {
    if (building) {
        if (building->ServiceType() == BuildingServiceType::Cleaning)
            _ai = Make<EmployeeCharacterCleaningAI>(*Character, *this);
        else
            _ai = Make<EmployeeCharacterServeAI>(*Character, *this);
        return;
    }
    // With the work AI off, the departure is left to Update, which sends away an employee that has
    // no job and is not busy.
    if (!Character->IsWorkAiEnabled) return;
    const Shared<InteractableObject>& point = CurrentInteractedObject;
    // At its own post, or at no point, the employee can go at once. Another point means a timed
    // interaction, which is finished first; EndInteraction then raises the signal.
    if (!point || point == CurrentWorkPlace) return LeaveLocation();
    _onNextInteractionEnd.Add(this, &EmployeeCharacterAI::LeaveLocation);
}

void EmployeeCharacterAI::Update(float, float) {
    if (_needWorkStartInit && !_isLeaving) {
        _needWorkStartInit = false;
        _ai->Start();
    }
    const bool isBusy = CurrentInteractTarget.Value() || CurrentInteractedObject.Value();
    if (!Character->JobBuilding.Value() && !isBusy && !_isLeaving) return LeaveLocation();

    if (State() == EmployeeCharacterState::Idle && Character->IsWorkAiEnabled)
        TryGetToWorkingPlace();
    if (State() == EmployeeCharacterState::Working) return;
    // Away from the post, the work point no longer counts as in use; a room's point is a different
    // one and stays until EndInteraction.
    if (CurrentInteractedObject.Value() == CurrentWorkPlace)
        CurrentInteractedObject.SetValue(nullptr);
}

// ---- The work point

InteractableObjectOccupyResult EmployeeCharacterAI::TryOccupy(const Shared<Building>& building,
                                                              InteractableObjectActionType action,
                                                              Shared<InteractableObject>& point) {
    Shared<InteractableObjectQueue> queue;
    return Get::Service<InteractableObjectsSystem>()->TryOccupy(
        this, building, InteractableObjectActorType::Employee, action, false, nullptr, point,
        queue);
}

void EmployeeCharacterAI::TryGetToWorkingPlace() {
    const Shared<ServiceBuilding> job = Character->JobBuilding;
    if (!job || _isLeaving) return;
    Shared<InteractableObject> point;
    switch (TryOccupy(job, InteractableObjectActionType::Generic, point)) {
    case InteractableObjectOccupyResult::SuccessfullyOccupied:
        // Set before the walk: GoToWorkPlace reads its position, and LeaveLocation frees it when
        // the staff window is closed.
        CurrentWorkPlace = point;
        return GoToWorkPlace(nullptr);
    case InteractableObjectOccupyResult::NoAvailableObjects:
    case InteractableObjectOccupyResult::NotFound: return LeaveLocation();
    // The state does not change, so an idle employee asks again in the next Update.
    case InteractableObjectOccupyResult::NoAvailableResources: return;
    }
}

bool EmployeeCharacterAI::IsInStaffWindow() const {
    const Shared<ServiceBuilding>& job = Character->JobBuilding;
    // Without a job the answer is no, so GoToWorkPlace sends that employee to the exit.
    return job && job->OpeningWindow().IsInInterval(Get::Service<GameTimeService>()->GameTime());
}

void EmployeeCharacterAI::GoToWorkPlace(const Action<bool>& callback) {
    if (!IsInStaffWindow()) return LeaveLocation();
    // The callback runs before StartWork, so it still finds the state Traveling.
    GoTo(CurrentWorkPlace->Position(), {this, [this, callback](bool hasArrived) {
                                            callback(hasArrived);
                                            if (hasArrived) StartWork();
                                        }});
}

void EmployeeCharacterAI::StartWork() {
    _stateMachine.Switch(EmployeeCharacterState::Working);
    _needWorkStartInit = true;
    BeginInteraction(CurrentWorkPlace);
}

void EmployeeCharacterAI::GoTo(Vec3 position, const Action<bool>& callback) {
    _stateMachine.Switch(EmployeeCharacterState::Traveling);
    Character->Movement->GoTo(position, callback);
}

// ---- Serving

bool EmployeeCharacterAI::IsOnDuty() const {
    const Shared<ServiceBuilding>& job = Character->JobBuilding;
    return job && job->IsWorking() && !_isLeaving;
}

void EmployeeCharacterAI::GoToIdle() {
    if (IsOnDuty()) GoAndShow(CurrentWorkPlace->View, InteractableActionType::Idle);
}

void EmployeeCharacterAI::GoToServe(const InteractableObject& target) {
    if (!IsOnDuty()) return;
    if (const auto settings = target.View->GetParam<InteractableObjectParam_ServeSettings>())
        GoAndShow(settings->ServeInteractableTarget, InteractableActionType::Work);
}

// Arrival does not switch the state back, so an employee who serves or idles this way stays in
// Traveling, and Update does not look for another work point.
void EmployeeCharacterAI::GoAndShow(const Handle<InteractableObjectView>& view,
                                    InteractableActionType type) {
    GoTo(view->GetNode().Position(), {this, [this, view, type](bool hasArrived) {
                                          if (hasArrived) TryInterectableActionState(view, type);
                                      }});
}

void EmployeeCharacterAI::TryInterectableActionState(const Handle<InteractableObjectView>& view,
                                                     InteractableActionType type) {
    const auto states = view->GetParam<InteractableObjectParam_ActionStates>();
    if (!states) return;
    Character->ViewOrigin->CurrentInteractableActionState.SetValue(
        Make<InteractableStateParamsData>(states->GetInteractableActionState(type)));
}

void EmployeeCharacterAI::ReleaseInterectableActionState() {
    Character->ViewOrigin->CurrentInteractableActionState.SetValue({});
}

// ---- Timed interactions

void EmployeeCharacterAI::InteractWith(const Shared<InteractableObject>& target, float duration,
                                       const Action<bool>& callback) {
    const auto onWalkEnd = [this, target, duration, callback](bool hasArrived) {
        CurrentInteractTarget.SetValue(nullptr);
        if (!hasArrived) return callback(false);
        BeginInteraction(target);
        // StartAction ignores a request while another action runs, and EndInteraction would then
        // not follow, so the processor must be free here.
        Character->ActionProcessor().StartAction(
            duration, {this, [this, target, callback] { EndInteraction(*target, callback); }});
    };
    // Set before GoTo, so that onWalkEnd clears it even if the walk ends inside that call.
    CurrentInteractTarget.SetValue(target);
    GoTo(target->Position(), {this, onWalkEnd});
}

void EmployeeCharacterAI::BeginInteraction(const Shared<InteractableObject>& point) {
    CurrentInteractedObject.SetValue(point);
    point->ToggleInteraction(true);
    if (point->TeleportToRootOnInteract())
        Character->Movement->TeleportWithoutInvoke(point->Position());
}

void EmployeeCharacterAI::EndInteraction(InteractableObject& point, const Action<bool>& callback) {
    Vacate(point);
    callback(true);
    CurrentInteractedObject.SetValue(nullptr);
    // Comes last, so a departure put off by OnJobBuildingChanged starts after the callback. A
    // cleaner who lost the job has by then been sent off by GoToWorkPlace, and this second
    // LeaveLocation returns at once.
    _onNextInteractionEnd.RaiseOnce();
}

void EmployeeCharacterAI::Vacate(InteractableObject& point) {
    point.ToggleInteraction(false);
    point.Free(this);
}

void EmployeeCharacterAI::LeaveLocation() {
    if (std::exchange(_isLeaving, true)) return;
    ReleaseInterectableActionState();
    if (CurrentWorkPlace) {
        Vacate(*CurrentWorkPlace);
        if (const std::optional<Vec3>& exit = CurrentWorkPlace->ExitPosition)
            Character->Movement->TeleportWithoutInvoke(*exit);
    }
    // Vanish ignores how the walk ended, so a walk cut short also removes the character. When
    // Guarded reports failure, the employee vanishes on the spot, since _isLeaving would turn away
    // another attempt.
    if (!Guarded([this] { GoTo(StaffExit(), {this, &EmployeeCharacterAI::Vanish}); })) Vanish();
}

} // namespace Source

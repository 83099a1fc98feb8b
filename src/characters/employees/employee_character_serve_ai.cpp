/*
 * Has a worker attend to one occupied point at a time. Start gathers the points that staff serve
 * and listens to them: TryServe runs when one is occupied, TryRelease when one is freed, and the
 * latter goes on to the nearest waiting point or back to idle. Workers listening to the same
 * points agree through IsServed on the point, so StopServing has to clear it when a worker lets
 * go.
 */
#include "characters/employees/employee_character_serve_ai.h"

#include "core/text/string_utils.h"
#include "presentation/interactables/interactable_object_params.h"
#include "world/buildings/service_building.h"
#include "world/interactables/interactable_objects_system.h"

namespace Source {

namespace {

Handle<InteractableObjectParam_ServeSettings> ServeSettingsOf(const InteractableObject& point) {
    return point.View->GetParam<InteractableObjectParam_ServeSettings>();
}

bool IsServedByStaff(const Shared<InteractableObject>& point) {
    const auto settings = ServeSettingsOf(*point);
    return settings && settings->IsServiced;
}

} // namespace

EmployeeCharacterServeAI::EmployeeCharacterServeAI(EmployeeCharacter& character,
                                                   EmployeeCharacterAI& baseAi)
    : CharacterAIModule(character), _baseAi(&baseAi) {}

void EmployeeCharacterServeAI::Start() {
    const Shared<ServiceBuilding>& job = Character->JobBuilding;
    const auto settings = ServeSettingsOf(*_baseAi->CurrentWorkPlace);
    if (!job || !settings) return;
    EmployeeNotServe = settings->EmployeeNotServe;
    if (job->EconomyId().empty()) {
        return Log::Info(StringUtils::AddColorTag(
            "Character.JobBuilding.Value.EconomyId is not found!", Color::White()));
    }

    // A second Start would otherwise add each listener twice. This must come before the list is
    // replaced, because it walks the old one.
    StopListening();
    ServiceInteractableObjects = Get::Service<InteractableObjectsSystem>()
                                     ->GetInteractablesForService(job->EconomyId())
                                     .Where(IsServedByStaff);
    for (const Shared<InteractableObject>& point : ServiceInteractableObjects) {
        point->OnOccupied.Add(this, &EmployeeCharacterServeAI::TryServe);
        point->OnFreed.Add(this, &EmployeeCharacterServeAI::TryRelease);
    }
    // Guests who came before the listeners were added raise no signal, so they are looked for now.
    if (!TryServeNext()) _baseAi->GoToIdle();
}

void EmployeeCharacterServeAI::Destroy() {
    StopServing();
    StopListening();
    CharacterAIModule::Destroy();
}

void EmployeeCharacterServeAI::StopListening() {
    for (const Shared<InteractableObject>& point : ServiceInteractableObjects) {
        point->OnOccupied.RemoveAllOf(this);
        point->OnFreed.RemoveAllOf(this);
    }
}

bool EmployeeCharacterServeAI::TryServeNext() {
    auto waiting = ServiceInteractableObjects.Where(
        [](const auto& point) { return point->IsOccupied() && !point->IsServed; });
    if (waiting.IsEmpty()) return false;
    waiting.SortBy([this](const Shared<InteractableObject>& point) {
        // IsServedByStaff kept out points without serve settings, so they are found here. The
        // distance is to where the worker will stand, not to the guest.
        const Node& servingPlace = ServeSettingsOf(*point)->ServeInteractableTarget->GetNode();
        return Distance(servingPlace.Position(), Character->Position());
    });
    TryServe(waiting.First());
    return true;
}

void EmployeeCharacterServeAI::TryServe(const Handle<InteractableObject>& interactable) {
    // With two free workers listening, the first one called sets IsServed and the second returns
    // here.
    if (CurrentServeInteractableObject || interactable->IsServed || EmployeeNotServe) return;
    CurrentServeInteractableObject = interactable;
    interactable->IsServed = true;
    _baseAi->ReleaseInterectableActionState();
    _baseAi->GoToServe(*interactable);
}

void EmployeeCharacterServeAI::TryRelease(const Handle<InteractableObject>& interactable) {
    if (interactable != CurrentServeInteractableObject || EmployeeNotServe) return;
    // TryServe refuses while a point is held, so it is let go first.
    StopServing();
    if (TryServeNext()) return;
    _baseAi->ReleaseInterectableActionState();
    _baseAi->GoToIdle();
}

void EmployeeCharacterServeAI::StopServing() {
    if (const auto served = std::exchange(CurrentServeInteractableObject, nullptr))
        served->IsServed = false;
}

} // namespace Source

/*
 * Keeps service buildings staffed up to their target count and sends the staff home when the hours
 * end. _workingCharactersLookup lists the workers of a building; its key is set in
 * OnBuildingAdded, and TrySpawnNeededEmployeesFor spawns nobody for a building without one.
 * Clearing an employee's JobBuilding is what sends it home, and its destruction takes it off the
 * list. Employees spawned to fill gaps enter _startWorkQueue, from which StartWorkOneByOne
 * switches on their work AI one at a time.
 */
#include "characters/employees/employee_characters_system.h"

#include "characters/characters_system.h"
#include "characters/employees/employee_character.h"
#include "characters/model/character_events.h"
#include "characters/views/staff_views.h"
#include "core/effects/simple_vfx.h"
#include "core/pools/object_pool_extensions.h"
#include "core/settings/settings_linker.h"
#include "engine/async/waits.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/location_info.h"
#include "state/progress/progress_surfing_service.h"
#include "world/buildings/service_buildings_system.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

constexpr float SecondsBetweenStarts = 0.5f;

LocationLoadService& LoadedLocation() { return *Get::Service<LocationLoadService>(); }

Handle<Node> EmployeeTemplateFor(BuildingServiceType type) {
    const Handle<Node> own =
        ValueOf(LoadedLocation().CurrentLocationInfo()->EmployeeSettings,
                &EmployeeSettings::ServiceType, type, &EmployeeSettings::EmployeeTemplate);
    if (own) return own;
    return Get::Settings().Prefabs->Gameplay.EmployeeCharacterViews.GetOr(type).DefaultPrefab;
}

Handle<EmployeeCharacterView> SpawnEmployeeView(BuildingServiceType type, Vec3 position) {
    if (const Handle<Node> original = EmployeeTemplateFor(type))
        return ObjectPoolExtensions::SpawnFrom<EmployeeCharacterView>(original, position);
    Log::Error(Format("No character view found for type {0}", type));
    return nullptr;
}

} // namespace

void EmployeeCharactersSystem::Init() {
    Subscribe<EventLocationUnloaded>(&EmployeeCharactersSystem::OnLocationUnloaded);
    Subscribe(&EmployeeCharactersSystem::OnBuildingAdded);
    Subscribe<EventGameStart>(&EmployeeCharactersSystem::OnGameStart);
    Subscribe(&EmployeeCharactersSystem::OnBuildingPurchased);
    Get::Service<ServiceBuildingsSystem>()->OnUpdateBuildingsActivity.Add(
        this, &EmployeeCharactersSystem::OnUpdateBuildingsActivity);
}

EmployeeCharactersSystem::Workers EmployeeCharactersSystem::GetWorkersFromService(
    const Shared<ServiceBuilding>& serviceBuilding) const {
    // The list is returned by value, so callers can loop over it while the lookup's own list
    // changes.
    return _workingCharactersLookup.GetOr(serviceBuilding);
}

void EmployeeCharactersSystem::TrySpawnNeededEmployeesFor(
    const Shared<ServiceBuilding>& serviceBuilding, bool teleport) {
    const Workers* workers = _workingCharactersLookup.Find(serviceBuilding);
    if (!workers || !serviceBuilding->IsOpen()) return;
    // A target of 3 with 1 present gives 2 newcomers, with indexes 0 and 1. A negative result
    // spawns nobody and sends nobody home.
    const int missing = serviceBuilding->CurrentTargetEmployeeCount() - workers->Count();
    for (int i = 0; i < missing; ++i) {
        const Shared<EmployeeCharacter> employee = Spawn(serviceBuilding, i);
        if (teleport) employee->TryTeleportToWork(true);
        _startWorkQueue.Add(employee);
    }
}

Shared<EmployeeCharacter>
EmployeeCharactersSystem::Spawn(const Shared<ServiceBuilding>& targetJobBuilding,
                                int workPlaceIndex) {
    const BuildingServiceType type = targetJobBuilding->ServiceType();
    const Vec3 entrance =
        LoadedLocation().CurrentLocationView()->EmployeeCharacterSpawnPoint->Position();
    const Handle<EmployeeCharacterView> view = SpawnEmployeeView(type, entrance);
    const auto employee =
        Get::Service<CharactersSystem>()->SpawnCharacter<EmployeeCharacter>(entrance, view);

    // SpawnCharacter has already published EventCharacterSpawned, so its listeners meet an
    // employee without a job. Setting the job makes the AI create its job module.
    employee->JobBuilding.SetValue(targetJobBuilding);
    _workingCharactersLookup.At(targetJobBuilding).Add(employee);
    // Holds a plain pointer, since a shared one kept by the employee's own signal would keep the
    // employee alive. Find is used because OnLocationUnloaded may have cleared the lookup.
    employee->OnNextDestroy.Add(this, [this, targetJobBuilding, gone = employee.Get()] {
        if (Workers* workers = _workingCharactersLookup.Find(targetJobBuilding))
            workers->Remove(gone);
    });
    employee->WorkPlaceIndex = workPlaceIndex;
    if (view)
        view->GetNode().SetName(Format("EmployeeCharacter (id {0}) ({1})", employee->Id(), type));
    return employee;
}

void EmployeeCharactersSystem::EndWorkingFor(const Shared<ServiceBuilding>& serviceBuilding) {
    for (const auto& employee : GetWorkersFromService(serviceBuilding))
        employee->JobBuilding.SetValue(nullptr);
    // They leave the list at once rather than at the exit, so a building that opens meanwhile
    // counts them as missing and gets new staff.
    if (Workers* workers = _workingCharactersLookup.Find(serviceBuilding)) workers->Clear();
}

Routine EmployeeCharactersSystem::StartWorkOneByOne() {
    while (true) {
        co_await Seconds(SecondsBetweenStarts);
        // One employee per turn: three who were queued together are switched on over three turns,
        // about 0.5 seconds apart.
        if (!_startWorkQueue.IsEmpty()) _startWorkQueue.TakeAt(0)->IsWorkAiEnabled = true;
    }
}

void EmployeeCharactersSystem::OnLocationUnloaded() {
    _workingCharactersLookup.Clear();
    _startWorkQueue.Clear();
}

void EmployeeCharactersSystem::OnBuildingAdded(const EventBuildingAdded& e) {
    const auto building = e.Building.As<ServiceBuilding>();
    if (!building) return;
    // RestoreStaff needs this key, or it would spawn nobody.
    _workingCharactersLookup.Set(building, {});
    // The building holds these listeners, so they must not hold it.
    ServiceBuilding* const sender = building.Get();
    building->OnHireEmployee.Add(this, [this, sender] { OnHire(Pin(sender)); });
    building->OnFireEmployee.Add(this, [this, sender] { OnFire(Pin(sender)); });
    building->OnEmployeeResign.Add(this, [this, sender](int n) { OnResign(Pin(sender), n); });
    RestoreStaff(building);
}

void EmployeeCharactersSystem::RestoreStaff(const Shared<ServiceBuilding>& building) {
    const Shared<LocationModel> saved = Get::Service<ProgressSurfingService>()->GetOrCreateLocation(
        LoadedLocation().CurrentLocationId());
    // A head count that the building cannot hire, as in a damaged save or cloud copy, would spawn
    // as many characters, or pay a salary below nothing.
    const int least = building->BuildingEconomy().MinEmployees;
    // std::clamp requires that the lower bound not exceed the upper. With a minimum of 1 and a
    // maximum of 4, a saved 50 becomes 4 and a missing entry becomes 1.
    const int most = std::max(least, building->MaxEmployeeCount());
    building->SetTargetEmployeesCount(
        std::clamp(saved->Employees.GetOr(building->BuildingId(), least), least, most), false);
    TrySpawnNeededEmployeesFor(building, false);
    // Outside the staff window this ends the employee's day and takes it off the list, so the loop
    // runs over a copy.
    for (const auto& employee : GetWorkersFromService(building)) employee->TryTeleportToWork(true);
}

void EmployeeCharactersSystem::OnBuildingPurchased(const EventBuildingPurchased& e) {
    TrySpawnNeededEmployeesFor(Get::Service<ServiceBuildingsSystem>()->GetBuilding(e.BuildingId),
                               true);
}

void EmployeeCharactersSystem::OnUpdateBuildingsActivity(TimeSpan gameTime) {
    if (!LoadedLocation().IsLocationLoaded()) return;
    const auto buildings = Get::Service<ServiceBuildingsSystem>();
    for (const BuildingServiceType type : LoadedLocation().GetServiceBuildingTypes())
        TrySpawnNeededEmployeesFor(buildings->GetPreworkingBuilding(type), false);
    for (const Shared<ServiceBuilding>& building : _workingCharactersLookup.Keys()) {
        // EndWorkingFor empties the list but keeps the key, so the loop over the keys is not
        // disturbed and the building can be staffed again.
        if (!building->OpeningWindow().IsInInterval(gameTime)) EndWorkingFor(building);
    }
}

void EmployeeCharactersSystem::OnHire(const Shared<ServiceBuilding>& building) {
    // The target already includes the new hire, so a rise from 2 to 3 gives index 2. While the
    // building is not working nobody is spawned here, and TrySpawnNeededEmployeesFor fills the gap
    // later.
    if (building->IsWorking()) {
        const auto employee = Spawn(building, building->CurrentTargetEmployeeCount() - 1);
        employee->TryTeleportToWork(true);
        if (const Handle<SimpleVFX> effect = Get::Settings().Prefabs->Visual.FX_HireEmployee)
            ObjectPoolExtensions::Spawn(effect, employee->Position());
    }
    PublishChange(building);
}

void EmployeeCharactersSystem::OnFire(const Shared<ServiceBuilding>& building) {
    // For a building that is not working, only the count matters. One that is working reports a
    // change only if there was somebody to send home.
    if (!building->IsWorking() || SendLastHome(building)) PublishChange(building);
}

void EmployeeCharactersSystem::OnResign(const Shared<ServiceBuilding>& building,
                                        int resignedCount) {
    if (building->IsWorking()) {
        for (int i = 0; i < resignedCount; ++i) SendLastHome(building);
    }
    PublishChange(building);
    Publish(EventEmployeesResigned{.ServiceType = building->ServiceType(), .Count = resignedCount});
}

bool EmployeeCharactersSystem::SendLastHome(const Shared<ServiceBuilding>& building) {
    Workers* workers = _workingCharactersLookup.Find(building);
    if (!workers || workers->IsEmpty()) return false;
    // Taken off the list before the job is cleared, so the next call finds another worker.
    workers->TakeAt(workers->Count() - 1)->JobBuilding.SetValue(nullptr);
    return true;
}

// The count is the target, not the number of characters present; the two can differ while the
// building is closed.
void EmployeeCharactersSystem::PublishChange(const Shared<ServiceBuilding>& building) {
    Publish(EventBuildingEmployeesChanged{
        .Building = building, .CurrentEmployeesCount = building->CurrentTargetEmployeeCount()});
}

} // namespace Source

/*
 * Tracks which service buildings are within their working hours or preparation window, and carries
 * hire and fire requests from the view to them. The game clock drives it: on each step of the
 * activity grid one pass refreshes both sets, lets the buildings check their payday and then tells
 * the listeners. Adding a service building runs the same pass at once without the payday check.
 * Queries read these sets, so they are as recent as the last pass, while IsOpen and the staff are
 * checked at the moment of asking.
 */
#include "world/buildings/service_buildings_system.h"

#include "characters/employees/employee_characters_system.h"
#include "state/model/events/currency_events.h"
#include "state/wallet/currency_system.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

Shared<ServiceBuilding> FirstOpenOfType(const Set<Shared<ServiceBuilding>>& buildings,
                                        BuildingServiceType type, int leastEmployees = 0) {
    // Gives null when nothing matches. With `leastEmployees` at 0 an unstaffed building qualifies
    // too.
    return buildings.Items().FirstOrDefault([&](const Shared<ServiceBuilding>& building) {
        return building->ServiceType() == type && building->IsOpen() &&
               building->CurrentTargetEmployeeCount() >= leastEmployees;
    });
}

} // namespace

void ServiceBuildingsSystem::Init() {
    Get::Service<GameTimeService>()->OnGameTimeMinute.Add(
        this, &ServiceBuildingsSystem::OnGameTimeMinute);
    Subscribe(&ServiceBuildingsSystem::OnBuildingAdded);
    Subscribe<EventLocationUnloaded>(&ServiceBuildingsSystem::OnLocationUnloaded);
    SubscribeOnView(&ServiceBuildingsSystem::OnHireRequest);
    SubscribeOnView(&ServiceBuildingsSystem::OnFireRequest);
}

List<Shared<ServiceBuilding>> ServiceBuildingsSystem::GetBuildings(BuildingServiceType type) const {
    return ServiceBuildings().Where(
        [&](const auto& building) { return building->ServiceType() == type; });
}

void ServiceBuildingsSystem::ForeachServiceBuilding(
    const std::function<void(const Shared<ServiceBuilding>&)>& action) const {
    if (!action) return;
    for (const Shared<ServiceBuilding>& building : ServiceBuildings()) action(building);
}

Shared<ServiceBuilding> ServiceBuildingsSystem::GetBuilding(const std::string& buildingId) const {
    return _lookup.GetOr(buildingId);
}

Shared<ServiceBuilding> ServiceBuildingsSystem::GetBuilding(BuildingServiceType type) const {
    const List<Shared<ServiceBuilding>> buildings = GetBuildings(type);
    // Takes the first of its type, whether or not it is open or working.
    return buildings.IsEmpty() ? nullptr : buildings.First();
}

Shared<ServiceBuilding> ServiceBuildingsSystem::GetWorkingBuilding(BuildingServiceType type) const {
    return FirstOpenOfType(_workingServiceBuildings, type);
}

Shared<ServiceBuilding>
ServiceBuildingsSystem::GetPreworkingBuilding(BuildingServiceType type) const {
    return FirstOpenOfType(_preworkingServiceBuildings, type);
}

Shared<ServiceBuilding>
ServiceBuildingsSystem::GetBuildingProvidingService(BuildingServiceType type) const {
    // One employee is the least that counts as providing the service.
    return FirstOpenOfType(_workingServiceBuildings, type, 1);
}

bool ServiceBuildingsSystem::IsBuildingWorking(const std::string& buildingId) const {
    const Shared<ServiceBuilding> building = GetBuilding(buildingId);
    // An unknown id gives null, which is not in the set, so the second test is not reached and
    // nothing is dereferenced.
    return _workingServiceBuildings.Contains(building) && building->IsOpen();
}

void ServiceBuildingsSystem::OnBuildingAdded(const EventBuildingAdded& e) {
    const auto building = e.Building.As<ServiceBuilding>();
    // Other kinds of buildings, such as rooms, are ignored.
    if (!building) return;
    _lookup.Set(e.Id, building);
    // Buildings are not told, because this pass can run several times in one game minute. At
    // payday it could otherwise ask for a salary that has just been settled.
    UpdateBuildingsActivity(Get::Service<GameTimeService>()->GameTime(), false);
}

void ServiceBuildingsSystem::OnLocationUnloaded() {
    // All three containers share ownership, so a building left in one of them would outlive its
    // location.
    _lookup.Clear();
    _workingServiceBuildings.Clear();
    _preworkingServiceBuildings.Clear();
}

void ServiceBuildingsSystem::OnGameTimeMinute(TimeSpan gameTime) {
    // 10:07 is skipped, 10:15 goes through.
    if (gameTime.Minutes() % ServiceBuilding::ActivityStepMinutes != 0) return;
    UpdateBuildingsActivity(gameTime, true);
}

void ServiceBuildingsSystem::UpdateBuildingsActivity(TimeSpan gameTime, bool tellBuildings) {
    List<Shared<ServiceBuilding>> buildings = ServiceBuildings();
    // Gives each pass a fixed order by type, which also decides who asks for employees first.
    buildings.SortBy([](const auto& building) { return building->ServiceType(); });
    for (const Shared<ServiceBuilding>& building : buildings) {
        UpdateWorking(building, gameTime);
        UpdatePreworking(building, gameTime);
        if (tellBuildings) building->UpdateActivity(gameTime);
    }
    OnUpdateBuildingsActivity(gameTime);
    Publish(EventBuildingsActivityUpdate{.GameTime = gameTime});
}

void ServiceBuildingsSystem::UpdateWorking(const Shared<ServiceBuilding>& building,
                                           TimeSpan gameTime) {
    if (building->BuildingEconomy().WorkingHours.IsInInterval(gameTime)) {
        _workingServiceBuildings.Add(building);
        building->SetIsWorking(true);
    } else if (_workingServiceBuildings.Remove(building)) {
        building->SetIsWorking(false);
        Publish(EventBuildingClosed{.Building = building});
    }
}

// Nobody sets out for work during the last hour.
void ServiceBuildingsSystem::UpdatePreworking(const Shared<ServiceBuilding>& building,
                                              TimeSpan gameTime) {
    GameDayTimeInterval window = building->OpeningWindow();
    // Hours from 9:45 to 18:00 with 30 minutes of preparation give a window from 9:15 to 17:00. At
    // 17:15 the building has left this set but still counts as working.
    window.Time2.Hour -= 1;
    if (!window.IsInInterval(gameTime)) {
        _preworkingServiceBuildings.Remove(building);
        return;
    }
    _preworkingServiceBuildings.Add(building);
    // Asked on each pass within the window, so a place that is still empty gets another chance at
    // the next step.
    Get::Service<EmployeeCharactersSystem>()->TrySpawnNeededEmployeesFor(building, false);
}

void ServiceBuildingsSystem::OnHireRequest(const EventRequestHireEmployee& e) {
    const Shared<ServiceBuilding> building = GetBuilding(e.BuildingId);
    if (!building) {
        return Log::Error(
            Format("Building '{0}' not found while handling employee hire request", e.BuildingId));
    }
    const auto wallet = Get::Service<CurrencySystem>();
    const float price = building->Origin().GetEmployeeHirePrice();
    // Checked first so that a lack of money can be reported. The payment itself is taken inside
    // the condition, so a full building costs nothing and reports nothing.
    if (wallet->IsEnoughCurrency(CurrencyType::Soft, price)) {
        return building->TryHireEmployee([&] {
            return wallet->TryWasteCurrency(CurrencyType::Soft, price, "Hire", {e.BuildingId});
        });
    }
    Publish(EventRequestNotEnoughCurrency{
        .CurrencyType = CurrencyType::Soft,
        .CurrencyLacking = ToInt(price) - ToInt(wallet->GetCurrency(CurrencyType::Soft)),
        .OpenFrom = "Hiring",
        .Source = e.BuildingId});
}

void ServiceBuildingsSystem::OnFireRequest(const EventRequestEmployeeFire& e) {
    // An unknown id is ignored, and the building itself refuses to go below its minimum staff.
    if (const auto building = GetBuilding(e.BuildingId)) building->TryFireEmployee();
}

} // namespace Source

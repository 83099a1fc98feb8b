// Opens and closes the service buildings by their working hours, on a quarter-hour grid, and
// handles the requests to hire and dismiss staff.
#pragma once

#include "core/services/service.h"
#include "world/buildings/service_building.h"

namespace Source {

struct EventBuildingAdded;
struct EventRequestEmployeeFire;
struct EventRequestHireEmployee;

class ServiceBuildingsSystem : public Service {
public:
    void Init() override;

    // In the order of addition.
    List<Shared<ServiceBuilding>> ServiceBuildings() const { return _lookup.Values(); }
    List<Shared<ServiceBuilding>> GetBuildings(BuildingServiceType type) const;
    void
    ForeachServiceBuilding(const std::function<void(const Shared<ServiceBuilding>&)>& action) const;

    // Each gives the first match, or none. The last three look at open buildings only.
    Shared<ServiceBuilding> GetBuilding(const std::string& buildingId) const;
    Shared<ServiceBuilding> GetBuilding(BuildingServiceType type) const;
    Shared<ServiceBuilding> GetWorkingBuilding(BuildingServiceType type) const;
    Shared<ServiceBuilding> GetPreworkingBuilding(BuildingServiceType type) const;
    // Working, and with at least one employee.
    Shared<ServiceBuilding> GetBuildingProvidingService(BuildingServiceType type) const;
    bool IsBuildingWorking(const std::string& buildingId) const;

    Signal<TimeSpan> OnUpdateBuildingsActivity;

private:
    void OnBuildingAdded(const EventBuildingAdded& e);
    void OnLocationUnloaded();
    void OnGameTimeMinute(TimeSpan gameTime);
    void OnHireRequest(const EventRequestHireEmployee& e);
    void OnFireRequest(const EventRequestEmployeeFire& e);
    void UpdateBuildingsActivity(TimeSpan gameTime, bool tellBuildings);
    void UpdateWorking(const Shared<ServiceBuilding>& building, TimeSpan gameTime);
    void UpdatePreworking(const Shared<ServiceBuilding>& building, TimeSpan gameTime);

    Map<std::string, Shared<ServiceBuilding>> _lookup;
    // In the order in which the buildings entered.
    Set<Shared<ServiceBuilding>> _workingServiceBuildings;
    Set<Shared<ServiceBuilding>> _preworkingServiceBuildings;
};

} // namespace Source

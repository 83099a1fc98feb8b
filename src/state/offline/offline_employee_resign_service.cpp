/*
 * Walks the service buildings in order of closing time with a shrinking sum of money, and gathers
 * by service type how many employees left.
 */
#include "state/offline/offline_employee_resign_service.h"

#include "world/buildings/service_buildings_system.h"

namespace Source {

ResignLookup OfflineEmployeeResignService::TryResign(float currency) {
    List<Shared<ServiceBuilding>> buildings =
        Get::Service<ServiceBuildingsSystem>()->ServiceBuildings();
    // Negated, so that the latest closing time sorts first.
    buildings.SortBy([](const Shared<ServiceBuilding>& building) {
        return -building->BuildingEconomy().WorkingHours.Time2.TotalSeconds();
    });

    _totalResignCount = 0;
    ResignLookup resignations;
    for (const Shared<ServiceBuilding>& building : buildings) {
        // The next building sees the money less the full salaries here, also of those who left.
        const float salary = building->TotalSalary();
        const int resigned = building->TryResignEmployees(currency);
        // May go below zero: 100 coins and salaries of 60 and 60 leave 40 for the second building
        // and -20 for a third.
        currency -= salary;
        if (resigned == 0) continue;
        resignations.GetOrAdd(building->ServiceType()).ResignedCount += resigned;
        _totalResignCount += resigned;
    }
    return resignations;
}

} // namespace Source

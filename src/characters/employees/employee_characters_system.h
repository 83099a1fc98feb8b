// Brings the service buildings' staff to work and sends them home. How many a building has is the
// building's business; this follows its count.
#pragma once

#include "core/services/service.h"

namespace Source {

class EmployeeCharacter;
class ServiceBuilding;
struct EventBuildingAdded;
struct EventBuildingPurchased;

class EmployeeCharactersSystem : public Service {
public:
    using Workers = List<Shared<EmployeeCharacter>>;

    void Init() override;

    // In the order of their creation; empty for a building that is not the loaded location's.
    Workers GetWorkersFromService(const Shared<ServiceBuilding>& serviceBuilding) const;
    // Without `teleport`, the new employees set off from the entrance one by one.
    void TrySpawnNeededEmployeesFor(const Shared<ServiceBuilding>& serviceBuilding, bool teleport);
    Shared<EmployeeCharacter> Spawn(const Shared<ServiceBuilding>& targetJobBuilding,
                                    int workPlaceIndex);
    void EndWorkingFor(const Shared<ServiceBuilding>& serviceBuilding);

private:
    void OnGameStart() { StartCoroutine(StartWorkOneByOne()); }
    Routine StartWorkOneByOne();
    void OnLocationUnloaded();
    void OnBuildingAdded(const EventBuildingAdded& e);
    void OnBuildingPurchased(const EventBuildingPurchased& e);
    void OnUpdateBuildingsActivity(TimeSpan gameTime);

    void RestoreStaff(const Shared<ServiceBuilding>& building);
    void OnHire(const Shared<ServiceBuilding>& building);
    void OnFire(const Shared<ServiceBuilding>& building);
    void OnResign(const Shared<ServiceBuilding>& building, int resignedCount);
    // False when nobody is left.
    bool SendLastHome(const Shared<ServiceBuilding>& building);
    static void PublishChange(const Shared<ServiceBuilding>& building);

    Map<Shared<ServiceBuilding>, Workers> _workingCharactersLookup;
    Workers _startWorkQueue;
};

} // namespace Source

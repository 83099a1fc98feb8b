// Owns the buildings of the loaded location, carries out upgrades, and turns what the buildings
// report into events.
#pragma once

#include "core/services/service.h"
#include "world/buildings/building.h"

namespace Source {

class BuildingView;
struct EventLocationLoaded;

class BuildingsSystem : public Service {
public:
    void Init() override;
    void Update(float deltaTime, float totalTime) override;

    // Every list is in the order of creation.
    List<Shared<Building>> Buildings() const { return _buildings.Values(); }
    int GetBuildingsCount() const { return _buildings.Count(); }
    Shared<Building> GetBuildingById(const std::string& buildingId) const;
    List<Shared<Building>> GetBuildingsByEconomyId(const std::string& economyId) const;
    void ForeachBuilding(
        const std::function<void(const std::string&, const Shared<Building>&)>& action) const;

    // Of exactly that class: a dormitory is not found as a room.
    template <class T> List<Shared<T>> GetBuildingsOfType() const {
        return BuildingsOfClass(typeid(T)).Select(
            [](const Shared<Building>& building) { return building.As<T>(); });
    }
    template <class T> Shared<T> GetBuildingOfType() const {
        const List<Shared<T>> buildings = GetBuildingsOfType<T>();
        return buildings.IsEmpty() ? nullptr : buildings.First();
    }

    Shared<Building> CreateBuilding(const std::string& id,
                                    const Shared<BaseBuildingEconomy>& economy,
                                    const Handle<BuildingView>& view, TeamType teamType);
    void TryUpgradeBuilding(const std::string& buildingId, const std::string& upgradeId);

    // Rewards: nothing is paid.
    void BuyBuilding(const std::string& economyId);
    void TryUpgradeBuildingWithEconomyId(const std::string& economyId, const std::string& upgradeId,
                                         int amount, bool force = false);
    void TryUpgradeAllGemObjects(int amount, bool force = false);

    // For the developer menu.
    void BuyAllBuildings();
    void FullyUpgradeAllBuildings();
    void HireAllEmployees();
    void FullyUpgradeBuildingById(const std::string& buildingId);
    void UpgradeAllInBuildingById(const std::string& buildingId);

private:
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnLocationUnloaded();
    void OnPetBonusUpdated();
    List<Shared<Building>> BuildingsOfClass(const std::type_info& type) const;

    Map<std::string, Shared<Building>> _buildings;
    Map<std::string, Handle<BuildingView>> _buildingViews;
    // The buildings not open, in the order of creation, which are all that can be affordable;
    // gathered again after a building is added or any building's state changes.
    List<Shared<Building>> _notOpen;
    bool _isNotOpenGathered = false;
};

} // namespace Source

// The loaded location's energy budget. Energy is a capacity, not a stock: a shortage only blocks
// purchases and upgrades.
#pragma once

#include "core/services/service.h"
#include "state/model/events/resource_events.h"

namespace Source {

struct EventLocationLoaded;

class EnergySystem : public Service {
public:
    static constexpr const char* EnergyTutorAvailableKey = "IsEnergyTutorAvailable";

    void Init() override;

    // For buying a building.
    bool IsEnoughEnergy(int amount) const { return _totalEnergy - _totalConsumption >= amount; }
    // For an upgrade. One that needs no more energy is allowed even over budget.
    bool IsEnoughEnergy(int currConsumption, int requiredConsumption) const;
    // The player has understood energy, so its tutorial is no longer offered.
    void EnergyBuildingUpgraded();

private:
    void OnProducerUpdate(const EventEnergyGeneratingObjectUpdate& e);
    void OnConsumerUpdate(const EventConsumptingObjectUpdate& e);
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnLocationUnloaded();
    void OnShowEnergyBuilding(const EventRequestShowEnergyBuilding& e);
    void ExplainShortfall();

    Set<Shared<IEnergyGeneratingObject>> _producers;
    Set<Shared<IEnergyConsumptingObject>> _consumers;
    int _totalEnergy = 0;
    int _totalConsumption = 0;
    std::string _energyBuildingName;
};

} // namespace Source

// The game's one measure of what the loaded location earns, spends and produces in an average game
// hour. It is worked out anew whenever buildings, staff, occupancy, bonuses or stocks change.
#pragma once

#include "core/services/service.h"
#include "state/model/currency_type.h"
#include "world/model/building_roles.h"

namespace Source {

class Building;
struct EventBuildingAdded;

class AverageEconomicsService : public Service {
public:
    void Init() override;

    float CurrentAverageIncomePerGameHour() const { return _income; }
    // Without bonuses.
    float CurrentBaseAverageIncomePerGameHour() const { return _baseIncome; }
    float CurrentAverageSpendingPerGameHour() const { return _spending; }
    const Map<ResourceType, float>& CurrentAverageResourcesPerGameHour() const {
        return _resources;
    }

    // Does nothing until the location is built.
    void TryRecalculate();
    // Without bonuses, and net of the building's own spending. None for an unknown building.
    std::optional<float> GetBuildingHourIncome(const std::string& buildingId) const;
    std::optional<float> GetBuildingResIncome(const std::string& buildingId) const;
    // In a regular location the bonus-free income of one game hour, whatever `gameHours` is; in the
    // wizardry school the income of all of them.
    float GetOfflineIncomePerGameHour(float gameHours);
    // The school's income of that many game hours, also of none.
    float GetOfflineIncomePerGameHourWizardry(float gameHours, bool forBase);
    // The school's points of the hours of its last estimate, rounded up.
    int GetOfflinePoints() const;

    EventVariable<Map<Shared<Building>, float>> IncomeObjectDictionary;
    EventVariable<Map<Shared<IPeriodicMoneySpendingObject>, float>> SpendingObjectDictionary;
    Signal<> OnRecalculateStart;
    Signal<> OnRecalculateEnd;

private:
    void OnBuildingAdded(const EventBuildingAdded& e);
    void CalculateProduction();
    void CalculateIncomeRegular(bool forBase);
    // The income of the school over `gameHours`; `forStat` keeps the figures of each building.
    float CalculateIncomeWizardry(float gameHours, bool forBase, bool forStat);
    void CalculateSpending();

    float _income = 0;
    float _baseIncome = 0;
    float _spending = 0;
    Map<ResourceType, float> _resources;
    Map<std::string, float> _averageBuildingHourIncomeLookup;
    Map<std::string, float> _averageBuildingHourResourcesIncomeLookup;
    // Of the school's last estimate: what each classroom can teach in a game day, and the points
    // of all its hours.
    Map<std::string, float> _interactionCapacityClassrooms;
    float _totalRealPointsCollected = 0;
};

} // namespace Source

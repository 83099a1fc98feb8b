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
    // brewery, the chocolate kitchen, the fishing resort and the wizardry school the income of the
    // whole `gameHours`.
    float GetOfflineIncomePerGameHour(float gameHours);

    // The brewery and the chocolate kitchen sell their product at the bar and at the loading bay.
    // Units sold per game hour by the open services, when the stock is plentiful.
    float GetBeerSellRate() const;
    float GetChocolateSellRate() const { return GetBeerSellRate(); }
    // The bar's share in the price of a unit; the loading bay has the rest.
    float GetBeerCoefficient() const;
    float GetChocolateCoefficient() const { return GetBeerCoefficient(); }
    // The income of `gameHours`. Also refreshes the working values below and their copies in the
    // save.
    float GetOfflineIncomePerGameHourBrewery(float gameHours, bool forBase, bool withOverCap);
    float GetOfflineIncomePerGameHourChocolate(float gameHours, bool forBase, bool withOverCap);
    // Units sold in `hours` game hours after an estimate; `currentRes` is the stock before and
    // after, refilled by the production of the hours left once the stock over the capacity is sold.
    int GetOfflineSellBear(float hours, int& currentRes);
    int GetOfflineSellChocolate(float hours, int& currentRes);
    // One of the two twins that sell their product: its resource, its kind and its save keys.
    struct SalesLocation;
    // The school's income of that many game hours, also of none.
    float GetOfflineIncomePerGameHourWizardry(float gameHours, bool forBase);
    // The school's points of the hours of its last estimate, rounded up.
    int GetOfflinePoints() const;

    // The fishing location: anglers take bread to the piers and land fish. The income of
    // `gameHours`, of which the rooms and the parking count one hour; `forStat` keeps the figures
    // of each building.
    float CalculateIncomeFishing(float gameHours, bool forBase, bool forStat);
    float GetOfflineIncomePerGameHourFishing(float gameHours, bool forBase);
    // Drops the collectibles that `gameHours` of fishing from `startOfflineTime` (Unix seconds)
    // would have brought, by the figures of the last estimate.
    void CalculateCollection(float gameHours, int startOfflineTime);
    // The fish and the bread left after the hours of the last estimate.
    int GetOfflineFishWeight() const { return _totalRealFishingWeightCollected; }
    int GetBreadAfterOfflineIncome() const;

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
    // Rooms and parking, once; a pass with bonuses lists them, a base pass adds to their buildings.
    float CalculateFishingPassiveIncome(bool forBase, bool forStat);
    void DropCollectibles(float overHours, float regularHours, DateTime date);

    static const SalesLocation& SalesLocationOf(ResourceType product);
    void CalculateIncomeBrewery(bool forBase, bool withOverCap);
    void CalculateIncomeChocolate(bool forBase, bool withOverCap);
    void CalculateIncomeSales(const SalesLocation& twin, bool forBase, bool withOverCap);
    float GetOfflineIncomeSales(const SalesLocation& twin, float gameHours, bool forBase,
                                bool withOverCap);
    int GetOfflineSell(ResourceType product, float hours, int& currentRes);
    // Adds the income of rooms and parking to the pass; none of it with bonuses is kept here.
    float CalculatePassiveIncome(bool forBase);

    float _income = 0;
    float _baseIncome = 0;
    float _spending = 0;
    Map<ResourceType, float> _resources;
    Map<std::string, float> _averageBuildingHourIncomeLookup;
    Map<std::string, float> _averageBuildingHourResourcesIncomeLookup;
    // Units sold per game hour with plenty of stock, the same within what production and storage
    // allow, and the game hours that the stock over the capacity takes to sell.
    float _turnoverMax = 0;
    float _turnover = 0;
    float _overCapMelt = 0;
    // Of the school's last estimate: what each classroom can teach in a game day, and the points
    // of all its hours.
    Map<std::string, float> _interactionCapacityClassrooms;
    float _totalRealPointsCollected = 0;

    // What the last fishing estimate worked out, per game hour unless said otherwise: the visits
    // each pier can serve, their sum, the bread a visit takes on average, the bread the anglers
    // would use, the bread the bakery makes, the bread stocked over the capacity, the game hours
    // that this stock feeds the piers and the rest, and the fish landed over all the hours.
    Map<std::string, float> _interactionCapacityFish;
    float _totalFishingInteractionCapacity = 0;
    float _weightedAvgFishingResConsumption = 0;
    float _limitedFishingResConsumption = 0;
    float _regularBreadAvailable = 0;
    float _breadOvercap = 0;
    float _overcapConsumptionGHours = 0;
    float _regularConsumptionGHours = 0;
    int _totalRealFishingWeightCollected = 0;
};

} // namespace Source

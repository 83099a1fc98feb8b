// The daily boosts of the shop: packs of income, and in event inns of production, sold for gems.
// Each group can be bought once a UTC day; a bought boost waits in the inventory until it is used.
#pragma once

#include "core/services/service.h"

namespace Source {

class CurrencySystem;
class GameTimeService;
class InventoryService;
class ProgressStorageService;
struct DailyIncomeBoostEconomyData;
struct EventRequestPurchaseDailyBoost;
struct ShopArgs;

class BaseBoostService : public Service {
public:
    void PreInit(EventVariable<int>& lockInteger) override;
    void Init() override;

    virtual bool IsAvailable() const = 0;
    virtual void OnPurchaseIncomeBoost(const EventRequestPurchaseDailyBoost& sender) = 0;

    // Never bought, or bought before today's UTC date.
    bool IsAvailableByGroupId(const std::string& groupId) const;
    void CreateUnixTimeKeys();
    void UpdateTimeLeft(TimeSpan gameTime);

protected:
    // Asks the player to confirm; the boost goes to the inventory once the gems are paid.
    void Purchase(const DailyIncomeBoostEconomyData& data, const std::string& groupKey,
                  const std::string& tag);

    List<std::string> _unixTimeKeys;
    Handle<ProgressStorageService> _progressStorageService;
    Handle<GameTimeService> _gameTimeService;
    Handle<CurrencySystem> _currencySystem;
    Handle<InventoryService> _inventoryService;
};

class DailyIncomeBoostService : public BaseBoostService {
public:
    // Every income boost is in this one group, whatever its record says.
    static constexpr auto GroupId = "DailyIncomeGroupId";

    void Init() override;
    bool IsAvailable() const override { return IsAvailableByGroupId(GroupId); }
    void OnPurchaseIncomeBoost(const EventRequestPurchaseDailyBoost& sender) override;
};

class DailyResourceBoostService : public BaseBoostService {
public:
    void Init() override;
    bool IsAvailable() const override;
    void OnPurchaseIncomeBoost(const EventRequestPurchaseDailyBoost& sender) override;

private:
    void OnProgressLoaded();
};

// The shop service builds these each time it opens the shop window, whose boost bars show them.
ShopArgs MakeDailyBoostShopArgs();

} // namespace Source

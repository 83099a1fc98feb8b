// One building of the loaded location: its state, its upgrades with their prices, and the stats
// that follow from them. The kinds derive from `GenericBuilding` and fill in the hooks;
// `BuildingFactory` makes them and `BuildingsSystem` owns them.
#pragma once

#include "presentation/model/building_view_origin.h"
#include "world/model/building_economy.h"
#include "world/model/building_roles.h"

namespace Source {

struct BuildingModel;

// Which building it is and where it stands.
struct BuildingSite {
    std::string Id;
    Vec3 Position;
    Vec3 EntrancePoint;
};

class Building : public Object, public IEnergyConsumptingObject, public IPurchasableObject {
public:
    const std::string& BuildingId() const { return _site.Id; }
    const std::string& EconomyId() const { return _economy->Id; }
    Vec3 Position() const { return _site.Position; }
    Vec3 EntrancePoint() const { return _site.EntrancePoint; }
    virtual BuildingType GetBuildingType() const = 0;
    const Shared<BuildingViewOrigin>& GetViewOrigin() const { return _viewOrigin; }

    BuildingState State() const { return _state; }
    bool IsOpen() const { return _state == BuildingState::Open; }
    void Open() { SetState(BuildingState::Open); }
    void Close() { SetState(BuildingState::Closed); }
    // A model opens the building at its levels: that is how a building is bought, too.
    virtual void LoadFromModel(const Shared<BuildingModel>& model);
    virtual void Destroy() {}

    float PurchasePrice() const override { return _purchasePrice; }
    float PurchaseEnergy() const override { return _purchaseEnergy; }
    int CalculateConsumption() const override;

    // Logs an error and gives none for an unknown id.
    Shared<BuildingUpgradeEconomy> GetUpgradeEconomy(const std::string& upgradeId) const;
    int GetUpgradeLevel(const std::string& upgradeId) const { return _upgrades.GetOr(upgradeId); }
    // Counts also the levels that the player's prestige does not allow yet.
    int GetUpgradeMaxLevel(const std::string& upgradeId) const;
    // None at level 0.
    Shared<BuildingUpgradeLevelInfoWrapper> GetUpgradeLevelInfo(const std::string& upgradeId) const;
    bool IsHardCurrencyUpgrade(const std::string& upgradeId) const;
    // The current level of each upgrade that the building offers.
    const Map<std::string, int>& Upgrades() const { return _upgrades; }
    void ForeachUpgrade(const std::function<void(const std::string&, int)>& action) const;
    // Empty when no level is left that has a price.
    std::string GetCheapestUpgradeId(bool includePremium) const;

    // These look at the next level, or at all remaining ones while the max toggle is on.
    bool HasTierToUpgrade(const std::string& upgradeId) const;
    bool IsEnoughEnergy(const std::string& upgradeId) const;
    // `coinsLacking` is measured against the soft currency, whatever the level is paid in.
    bool IsEnoughCurrency(const std::string& upgradeId, int& coinsLacking) const;
    bool CanUpgrade(const std::string& upgradeId) const;
    // Pays without checking the wallet. A price in gems waits for the player's confirmation.
    void DoUpgrade(const std::string& upgradeId, const Action<>& successCallback);

    // Without payment; they never lower a level.
    void SetAllUpgradesFull();
    void SetUpgradesFullById(const std::string& id);
    void SetUpgradesFullById(const std::string& id, int level);

    float GetPrimaryStatValue(BuildingPrimaryStatType type) const { return _primaryStats.At(type); }
    std::optional<float> GetSecondaryStatValue(BuildingSecondaryStatType type) const;
    // Bonuses are not stored, so a change of one reaches the stats only through this.
    virtual void TryRecalculatePetBonus() { RecalculateStats(); }

    // After the stats have followed, and before the view origin does.
    Signal<std::string, int> OnUpgrade;
    Signal<BuildingState> OnState;
    Signal<BuildingPrimaryStatType, float> OnPrimaryStatChanged;

protected:
    Building(BuildingSite site, Shared<BaseBuildingEconomy> economy);

    // The second phase of construction, in which the hooks can be called.
    virtual void Initialize();
    virtual Shared<BuildingViewOrigin> CreateViewOrigin() const = 0;
    virtual void InitBaseStats();
    virtual void InitEconomy();
    virtual float GetTotalPetBuildingBonus() const;
    virtual float GetSupervisorIncomeBonus() const { return 0; }
    // For kinds that derive a secondary stat.
    virtual void OnPrimaryStatSet(BuildingPrimaryStatType /*type*/, float /*value*/) {}

    const Shared<BaseBuildingEconomy>& BaseEconomy() const { return _economy; }
    void SetPurchasePrice(float price);
    void AddBaseStat(BuildingPrimaryStatType type, float value);
    void AnnouncePrimaryStat(BuildingPrimaryStatType type);
    void SetSecondaryStat(BuildingSecondaryStatType type, float value);
    // The `Income` stat, spread over the hours of a day.
    float IncomePerGameHour(bool ignoreBonuses) const;
    static float EarningsMultiplier(bool ignoreBonuses);

private:
    friend class BuildingFactory;

    void SetState(BuildingState state);
    void InitStats();
    void InitUpgrade(const Shared<BuildingUpgradeEconomy>& upgrade);
    void InitPurchaseEnergy();
    Shared<BuildingUpgradeLevelInfoWrapper> GetUpgradeLevelInfo(const std::string& upgradeId,
                                                                int level) const;
    int GetTargetLevel(const std::string& upgradeId) const;
    int GetUpgradePrice(const std::string& upgradeId, int currentLevel) const;
    void SetUpgrade(const std::string& upgradeId, int level);
    void SetPrimaryStat(BuildingPrimaryStatType type, float value);
    void ApplyIncomeBonuses(const std::string& upgradeId,
                            const BuildingViewOrigin::LevelTable& levels) const;
    void RecalculateStats();

    BuildingSite _site;
    Shared<BaseBuildingEconomy> _economy;
    Shared<BuildingViewOrigin> _viewOrigin;
    BuildingState _state = BuildingState::Closed;
    float _purchasePrice = 0;
    float _purchaseEnergy = 0;
    Map<std::string, int> _upgrades;
    // None for an upgrade at level 0.
    Map<std::string, Shared<BuildingUpgradeLevelInfoWrapper>> _activeUpgradeLevels;
    BuildingUpgradeStatsDictionary _baseStats;
    BuildingUpgradeStatsDictionary _primaryStats;
    Map<BuildingSecondaryStatType, float> _secondaryStats;
};

// Gives a kind its balance record and view origin under their own types.
template <class TEconomy, class TViewOrigin> class GenericBuilding : public Building {
public:
    GenericBuilding(BuildingSite site, Shared<TEconomy> economy)
        : Building(std::move(site), economy) {}

    TEconomy& BuildingEconomy() const { return static_cast<TEconomy&>(*BaseEconomy()); }
    TViewOrigin& Origin() const { return static_cast<TViewOrigin&>(*GetViewOrigin()); }
};

} // namespace Source

// Buildings in which employees serve guests. One earns with every served guest, pays its salaries
// once a game day, and may consume one resource and produce another.
#pragma once

#include "world/buildings/building.h"

namespace Source {

class GuestCharacterAI;

class ServiceBuilding : public GenericBuilding<ServiceBuildingEconomy, ServiceBuildingViewOrigin>,
                        public IActiveIncomeObject,
                        public IPeriodicMoneySpendingObject,
                        public IResourceSpendingObject {
public:
    // Working hours and salaries are looked at on this grid of game time.
    static constexpr int ActivityStepMinutes = 15;

    using GenericBuilding::GenericBuilding;

    BuildingServiceType ServiceType() const { return BuildingEconomy().Type; }
    // Throws for a service type that has no category.
    BuildingType GetBuildingType() const override;
    void TryRecalculatePetBonus() override;

    // Inside the working hours.
    virtual bool IsWorking() const { return _isWorking; }
    void SetIsWorking(bool isWorking);
    // Game minutes before the working hours in which the building already prepares.
    int PreworkingTime() const;
    // The working hours, started that much earlier.
    GameDayTimeInterval OpeningWindow() const;
    // Called every quarter of an hour; the salaries fall due at the end of the working hours.
    void UpdateActivity(TimeSpan gameTime);

    int CurrentTargetEmployeeCount() const { return _employeeCount; }
    int MaxEmployeeCount() const { return BuildingEconomy().MaxEmployees; }
    int CurrentServingCapacity() const;
    int MaxServingCapacity() const;
    // Per game day, with bonuses.
    float EmployeeSalary() const;
    float TotalSalary() const { return _totalSalary; }
    void SetTargetEmployeesCount(int count, bool fireEvents);
    // `condition` is asked only when there is room, so it may take the payment.
    void TryHireEmployee(const std::function<bool()>& condition);
    void TryFireEmployee();
    // Those whose salary `currency` (or the wallet) cannot cover resign. Gives their number.
    int TryResignEmployees();
    int TryResignEmployees(float currency);

    float GetActiveIncome(bool ignoreBonuses) const override;
    // A guest has been served here.
    virtual void SuccessfulUseAction(GuestCharacterAI& guestCharacterAi);

    PeriodicMoneySpendingObjectType PeriodicSpendingType() const override;
    float GetCurrentHourSpending() const override;
    float GetAverageSpendingPerGameDay() const override { return _totalSalary; }
    void OnPeriodicSpendingHandled() override;

    ResourceType ResourceSpendingType() const override;
    float GetOneTimeResourceSpendAmount() const override;
    float GetCurrentHourResourceSpending() const override;

    // Once for each employee.
    Signal<> OnHireEmployee;
    Signal<> OnFireEmployee;
    Signal<int> OnEmployeeResign;
    Signal<Handle<GuestCharacterAI>, Shared<ServiceBuildingViewOrigin>> OnSuccessfulAIAction;

protected:
    void Initialize() override;
    Shared<BuildingViewOrigin> CreateViewOrigin() const override;
    virtual void OnEmployeesCountChanged(int /*count*/) {}

private:
    void InitBaseStats() override;
    void InitEconomy() override;
    float GetTotalPetBuildingBonus() const override;
    float GetSupervisorIncomeBonus() const override;
    void OnPrimaryStatSet(BuildingPrimaryStatType type, float value) override;
    float GetSpeedBonus() const;
    float GetPetIncomeBonus() const;
    void UpdatePurchasePrice();
    void UpdateTotalSalary();
    void ChargeGuest(GuestCharacterAI& guest) const;

    int _employeeCount = 0;
    float _totalSalary = 0;
    bool _isWorking = false;
    bool _isSalaryPending = false;
};

// Produces a resource every hour instead of earning.
class ProductionBuilding : public ServiceBuilding, public IResourceIncomeObject {
public:
    ProductionBuilding(BuildingSite site, Shared<ProductionBuildingEconomy> economy);

    BuildingType GetBuildingType() const override { return BuildingType::Production; }
    float GetActiveIncome(bool /*ignoreBonuses*/) const override { return 0; }
    float ProdBoostPerEmployee() const { return _prodBoostPerEmployee; }
    ProductionBuildingViewOrigin& ProductionOrigin() const;

    bool IsWorking() const override { return ServiceBuilding::IsWorking(); }
    ResourceType ResourceIncomeType() const override;
    float GetResourceIncomePerGameHour(bool ignoreBonuses) const override;

private:
    void Initialize() override;
    Shared<BuildingViewOrigin> CreateViewOrigin() const override;
    void InitBaseStats() override;
    void OnEmployeesCountChanged(int count) override;

    float _prodBoostPerEmployee;
};

// A served guest may also land a collectible.
class FishingBuilding : public ServiceBuilding {
public:
    FishingBuilding(BuildingSite site, Shared<FishingBuildingEconomy> economy);

    BuildingType GetBuildingType() const override { return BuildingType::Production; }
    const FishingBuildingEconomy& FishingEconomy() const {
        return static_cast<const FishingBuildingEconomy&>(BuildingEconomy());
    }
    void SuccessfulUseAction(GuestCharacterAI& guestCharacterAi) override;
};

} // namespace Source

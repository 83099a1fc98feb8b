// What a building can be to the energy, income, spending and resource systems.
#pragma once

#include "core/prelude.h"
#include "state/model/currency_type.h"

namespace Source {

ENGINE_ENUM(PeriodicMoneySpendingObjectType, Ads, Salary);

// Energy is a whole number here and in IEnergyGeneratingObject, while PurchaseEnergy is a float,
// so comparing them mixes the two types.
class IEnergyConsumptingObject {
public:
    virtual ~IEnergyConsumptingObject() = default;
    virtual int CalculateConsumption() const = 0;
};

class IEnergyGeneratingObject {
public:
    virtual ~IEnergyGeneratingObject() = default;
    virtual int CalculateEnergy() const = 0;
};

class IPurchasableObject {
public:
    virtual ~IPurchasableObject() = default;
    virtual float PurchasePrice() const = 0;
    // What it will consume once bought.
    virtual float PurchaseEnergy() const = 0;
};

class IPassiveIncomeObject {
public:
    virtual ~IPassiveIncomeObject() = default;
    // A rate, not a sum: at 20 per game hour, a caller that settles 3 game hours has to count 60.
    virtual float GetPassiveIncomePerGameHour(bool ignoreBonuses) const = 0;
};

class IActiveIncomeObject {
public:
    virtual ~IActiveIncomeObject() = default;
    // For one served guest or parked car.
    virtual float GetActiveIncome(bool ignoreBonuses) const = 0;
};

// The only role here that holds data: its signal becomes a member of each class that takes on the
// role.
class IPeriodicMoneySpendingObject {
public:
    virtual ~IPeriodicMoneySpendingObject() = default;
    virtual PeriodicMoneySpendingObjectType PeriodicSpendingType() const = 0;
    virtual float GetCurrentHourSpending() const = 0;
    // Spread over a whole game day, so 240 here stands beside an hourly figure of 10.
    virtual float GetAverageSpendingPerGameDay() const = 0;
    // Not const, unlike the getters, so an implementation may change its own state here.
    virtual void OnPeriodicSpendingHandled() = 0;

    // An amount has fallen due outside the hourly pass.
    Signal<Handle<IPeriodicMoneySpendingObject>, float> OnCustomPeriodicSpending;
};

// The three resource roles name their type getters differently, so one class can yield one
// resource and spend another without the overrides colliding.
class IResourceIncomeObject {
public:
    virtual ~IResourceIncomeObject() = default;
    virtual bool IsWorking() const = 0;
    virtual ResourceType ResourceIncomeType() const = 0;
    virtual float GetResourceIncomePerGameHour(bool ignoreBonuses) const = 0;
};

class IResourceSpendingObject {
public:
    virtual ~IResourceSpendingObject() = default;
    virtual ResourceType ResourceSpendingType() const = 0;
    // An amount, not a rate, so it must not be multiplied by time.
    virtual float GetOneTimeResourceSpendAmount() const = 0;
    virtual float GetCurrentHourResourceSpending() const = 0;
};

class IResourceStorageObject {
public:
    virtual ~IResourceStorageObject() = default;
    virtual ResourceType ResourceStorageType() const = 0;
    virtual float GetMaxCapacity() const = 0;
};

} // namespace Source

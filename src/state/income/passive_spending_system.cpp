/*
 * Bills the running costs of the objects that events register. Objects of type Ads are charged on
 * each EventEcoCalculationTime; any object can also raise OnCustomPeriodicSpending with an amount
 * and is then charged at once. Both ways fill a bill through AddToBill and hand it to Charge, and
 * both do nothing while _isDisabled is set.
 */
#include "state/income/passive_spending_system.h"

#include "state/wallet/currency_system.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

// Enters one object's charge on the bill, and gives the charge.
float AddToBill(EventPassiveSpendingProduced& bill, IPeriodicMoneySpendingObject& object,
                float salary) {
    const PeriodicMoneySpendingObjectType kind = object.PeriodicSpendingType();
    // The passed amount counts for the Salary kind only; any other kind is charged its own hourly
    // figure.
    const float charge =
        kind == PeriodicMoneySpendingObjectType::Salary ? salary : object.GetCurrentHourSpending();
    // Called after the charge is read, so nothing the object changes here can alter the amount
    // billed.
    object.OnPeriodicSpendingHandled();
    bill.SpendingLookup.GetOrAdd(kind) += charge;
    return charge;
}

} // namespace

void PassiveSpendingSystem::Init() {
    Subscribe(&PassiveSpendingSystem::OnObjectAdded);
    Subscribe<EventEcoCalculationTime>(&PassiveSpendingSystem::ChargeHourlyCosts);
    Subscribe<EventLocationUnloaded>(&PassiveSpendingSystem::OnLocationUnloaded);
}

void PassiveSpendingSystem::ForeachSpendingObject(
    const std::function<void(const Shared<IPeriodicMoneySpendingObject>&)>& action) const {
    if (!action) return;
    for (const Shared<IPeriodicMoneySpendingObject>& object : _spendingObjects) action(object);
}

void PassiveSpendingSystem::OnObjectAdded(const EventPeriodicSpendingObjectAdded& e) {
    _spendingObjects.Add(e.SpendingObject);
    e.SpendingObject->OnCustomPeriodicSpending.Add(this, &PassiveSpendingSystem::ChargeSalary);
}

void PassiveSpendingSystem::OnLocationUnloaded() {
    // The loop runs over the old list, which keeps the objects alive while the member is already
    // empty. An object that outlived its location with the handler attached could still charge the
    // player.
    for (const auto& object : std::exchange(_spendingObjects, {}))
        object->OnCustomPeriodicSpending.RemoveAllOf(this);
}

void PassiveSpendingSystem::ChargeHourlyCosts() {
    if (_isDisabled) return;
    float total = 0;
    EventPassiveSpendingProduced bill;
    for (const Shared<IPeriodicMoneySpendingObject>& object : _spendingObjects) {
        // Ads never take the salary branch of AddToBill, so the 0 has no effect.
        if (object->PeriodicSpendingType() == PeriodicMoneySpendingObjectType::Ads)
            total += AddToBill(bill, *object, 0);
    }
    Charge(bill, total);
}

void PassiveSpendingSystem::ChargeSalary(const Handle<IPeriodicMoneySpendingObject>& object,
                                         float amount) {
    if (_isDisabled) return;
    EventPassiveSpendingProduced bill;
    const float total = AddToBill(bill, *object, amount);
    Charge(bill, total);
}

void PassiveSpendingSystem::Charge(const EventPassiveSpendingProduced& bill, float total) {
    Publish(bill);
    Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
        CurrencyType::Soft, -total, CoinsOperationType::Default,
        ResourceMechanicsNaming::Type_PassiveSpending);
}

} // namespace Source

// Charges running costs: salaries when a building closes for the day, and hourly costs on the hour.
#pragma once

#include "core/services/service.h"
#include "state/model/events/income_events.h"

namespace Source {

class PassiveSpendingSystem : public Service {
public:
    void Init() override;

    void ForeachSpendingObject(
        const std::function<void(const Shared<IPeriodicMoneySpendingObject>&)>& action) const;
    void DisablePassiveSpending(bool isDisabled) { _isDisabled = isDisabled; }

private:
    void OnObjectAdded(const EventPeriodicSpendingObjectAdded& e);
    void OnLocationUnloaded();
    void ChargeHourlyCosts();
    void ChargeSalary(const Handle<IPeriodicMoneySpendingObject>& object, float amount);
    void Charge(const EventPassiveSpendingProduced& bill, float total);

    List<Shared<IPeriodicMoneySpendingObject>> _spendingObjects;
    bool _isDisabled = false;
};

} // namespace Source

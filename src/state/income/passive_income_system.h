// Pays the income of rooms and parking once every game hour.
#pragma once

#include "core/services/service.h"
#include "state/model/events/income_events.h"

namespace Source {

class PassiveIncomeSystem : public Service {
public:
    void Init() override;

    void ForeachPassiveIncomeObject(
        const std::function<void(const Shared<IPassiveIncomeObject>&)>& action) const;

private:
    void PayHourlyIncome();

    List<Shared<IPassiveIncomeObject>> _incomeObjects;
};

} // namespace Source

// Turns the hourly averages of the loaded location into the per-day figures that the screens show.
#pragma once

#include "core/services/service.h"

namespace Source {

class AverageEconomicsService;

class AverageEconomicsViewService : public Service {
public:
    void Init() override;

private:
    void OnRecalculateStart();
    void OnIncomeChanged();
    void OnSpendingChanged();
    void OnRecalculateEnd();

    Handle<AverageEconomicsService> _economics;
};

} // namespace Source

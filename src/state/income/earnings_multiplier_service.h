// The factor on passive income: 1, plus a running VIP campaign, plus a double-profit manager.
#pragma once

#include "core/services/service.h"

namespace Source {

class EarningsMultiplierService : public Service {
public:
    void Init() override;

    // 0 until the clock's first tick.
    float CurrentEarningsMultiplier() const { return _multiplier; }

private:
    void OnProgressLoaded();
    void OnTick();

    float _multiplier = 0;
};

} // namespace Source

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
    void MarkStale() { _isStale = true; }
    void OnTick();

    float _multiplier = 0;
    // Whether what the factor is made of may have changed since the last tick worked it out: the
    // campaign's time, the managers owned (bought or by a subscription), the inn the player is in,
    // or the whole progress and balance. Only then is it worked out again.
    bool _isStale = true;
};

} // namespace Source

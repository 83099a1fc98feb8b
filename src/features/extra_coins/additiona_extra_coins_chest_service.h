// The landmark bonus that makes the chests of tips richer.
#pragma once

#include "core/services/service.h"

namespace Source {

class AdditionaExtraCoinsChestService : public Service {
public:
    static constexpr auto BonusCoefficientKey = "ExtraCoinsChestBonusCoefficient";

    void Init() override;

    // A factor on the chest's payout: 1 while the feature is off.
    float ExtraCoinsChestBonus() const { return _bonus; }

private:
    void UpdateAdditionExtraCoinsChestStatus();

    float _bonus = 1;
};

} // namespace Source

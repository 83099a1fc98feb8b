// The bonuses that enter a building's numbers, as fractions: 0.1 adds a tenth.
#pragma once

#include "cards/card_bonus_service.h"
#include "presentation/model/view_common_vars.h"

namespace Source::CardBonuses {

inline float Of(CardBonusType type) {
    return Get::Service<CardBonusService>()->GetBonusForBonusType(type);
}

// From the supervisor of that building in the loaded location.
inline float OfSupervisor(CardBonusType type, const std::string& buildingId) {
    return Get::Service<CardBonusService>()->GetSupervisorBonus(
        type, Get::ViewVars().CurrentLocationId.Value(), buildingId);
}

} // namespace Source::CardBonuses

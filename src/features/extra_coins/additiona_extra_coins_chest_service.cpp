/*
 * Turns a whole-number percentage from the game constants into a payout factor, and does so again
 * on every notice about the feature.
 */
#include "features/extra_coins/additiona_extra_coins_chest_service.h"

#include "features/gating/feature_service.h"
#include "state/model/balance/global_economy.h"

namespace Source {

void AdditionaExtraCoinsChestService::Init() {
    Get::Service<FeatureService>()->SubscribeOnFeature(
        FeatureType::AdditionalExtraChestIncome,
        {this, [this] { UpdateAdditionExtraCoinsChestStatus(); }});
}

void AdditionaExtraCoinsChestService::UpdateAdditionExtraCoinsChestStatus() {
    // Reset first, so a locked feature falls back to 1.
    _bonus = 1;
    if (!Get::Service<FeatureService>()->IsFeatureEnable(FeatureType::AdditionalExtraChestIncome))
        return;
    const std::optional<std::string> value =
        Get::GlobalEconomy().GetGameConstantValue(BonusCoefficientKey);
    const int percent = value ? ParseInt(*value).value_or(0) : 0;
    // A constant of 25 gives 1.25; a missing one gives 1.
    _bonus = 1 + static_cast<float>(percent) / 100;
}

} // namespace Source

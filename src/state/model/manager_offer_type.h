// The paid managers, and the bonus that each of them gives.
#pragma once

#include "core/prelude.h"

namespace Source {

// Names each paid manager by its bonus and mostly by the kind of location it serves, with separate
// values for some consumable variants.
ENGINE_ENUM(ManagerOfferType, DoubleProfitRegular, AdsOff, ExtendedOfflineIncomeRegular,
            DoubleProfitBrewery, ExtendedOfflineIncomeBrewery, DoubleProfitFishing,
            ExtendedOfflineIncomeFishing, FishPoolManager, DoubleProfitBreweryConsumable,
            ExtendedOfflineIncomeBreweryConsumable, DoubleProfitFishingConsumable,
            ExtendedOfflineIncomeFishingConsumable, FishPoolManagerConsumable,
            DoubleProfitChocolate, ExtendedOfflineIncomeChocolate, DoubleProfitWizardry,
            ExtendedOfflineIncomeWizardry);

// Do not cast between the two enums: FishPoolManager is the eighth offer but the fourth bonus.
ENGINE_ENUM(ManagerOfferBonusType, DoubleProfit, AdsOff, ExtendedOfflineIncome, FishPoolManager);

} // namespace Source

// The sections of the shop window.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(ShopBarType, Reward = 0, Chest = 1, Managers = 2, Gems = 3, IncomeBoost = 4,
            BundlesRegular = 5, BundlesTimeLimited = 6, ResourceBoost = 7, Subscription = 8,
            WeeklyOffer = 9);

} // namespace Source

// What a running subscription can grant.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(SubscriptionBonusType, Manager = 1, DailyBonus = 2, StampCardBonus = 3,
            IapGemsBonus = 4, ExtraTipChest = 5, PiastresBonus = 6, PiggyCashback = 7, Guards = 8);

} // namespace Source

// The offers that are paid with hard currency.
#pragma once

#include "core/prelude.h"

namespace Source::Hard {

ENGINE_ENUM(HardOfferType, TripleOfflineIncome);

} // namespace Source::Hard

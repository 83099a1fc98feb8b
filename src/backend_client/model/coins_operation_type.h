// The kind of a currency change, for the coins ledger.
#pragma once

#include "core/prelude.h"

namespace Corvane::Domain {

ENGINE_ENUM(CoinsOperationType, Default, Earn, Spend);

} // namespace Corvane::Domain

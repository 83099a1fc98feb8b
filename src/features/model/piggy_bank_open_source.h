// Why the piggy bank was opened. Analytics receive these names as they are spelled.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(PiggyBankOpenSource, openByUser = 0, onAppStart = 1, onMaxFill = 2);

} // namespace Source

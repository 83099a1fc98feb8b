// The season passes.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(GamePassType, AllHartholdPass = 0);

} // namespace Source

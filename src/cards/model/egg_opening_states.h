// The stages through which the player hatches an egg.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(EggOpeningStates, TapAndHold = 0, Opening = 1, TapToCrack = 2, Opened = 3);

} // namespace Source

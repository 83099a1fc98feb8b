// The tokens of the cards and of live events. Each lives as one item of the inventory.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(TokenType, Eagle = 0, Piastres = 1, ChristmasPuzzleToken = 2, ValentineDayToken = 3,
            HalloweenEventToken = 4);

} // namespace Source

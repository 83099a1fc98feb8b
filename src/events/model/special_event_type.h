// The kinds of live event. Each special event has a logic of its own.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(SpecialEventType, LocationEvent = -1, Solvenday, ChristmasPuzzle, MergeEvent,
            ValentineDay, HalloweenEvent);

} // namespace Source

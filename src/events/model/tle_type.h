// The kinds of time-limited event, as the event screens tell them apart.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(TLEType, BreweryEvent, FishingEvent, SolvendayDay, ChocolateEvent, ChristmasPuzzleEvent,
            MergeEvent, ValentineDay);

} // namespace Source

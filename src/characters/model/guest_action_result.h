#pragma once

#include "core/prelude.h"

namespace Source {

// How a guest's attempt to use something ended.
ENGINE_ENUM(GuestActionResult, Interrupted, NoPlaceInQueue, NoObjectToInteract,
            NoResourceToInteract, Success);

inline bool WasTurnedAway(GuestActionResult result) {
    return result == GuestActionResult::NoPlaceInQueue ||
           result == GuestActionResult::NoObjectToInteract;
}

} // namespace Source

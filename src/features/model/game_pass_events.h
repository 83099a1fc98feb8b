// Requests to the season pass.
#pragma once

#include "core/events/event_base.h"
#include "features/model/game_pass_type.h"

namespace Source {

// The pass forgets its claims and its purchase and starts over.
struct EventRemoveGamePass : EventBase {
    GamePassType Type{};
};

// Opens the window of that pass.
struct EventShowGamePassByType : EventBase {
    GamePassType Type{};
};

// A level's reward is claimed, by its `Index`.
struct EventClaimGamePassReward : EventBase {
    GamePassType Type{};
    int Index = 0;
};

} // namespace Source

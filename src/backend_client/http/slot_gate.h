// Lets one caller through at a time, in the order in which they came, and lets a waiting caller
// leave the line when its cancellation token fires. Belongs to the main thread.
#pragma once

#include "core/prelude.h"
#include "engine/async/completion.h"

namespace ApiClientSdk {

class SlotGate {
public:
    // Dropping it lets the next caller through.
    using Permit = std::shared_ptr<void>;

    SlotGate();

    // Empty when the token fired before the caller got through; the caller then holds nothing.
    Task<Permit> Enter(CancellationToken token = {}) const;
    bool IsTaken() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

} // namespace ApiClientSdk

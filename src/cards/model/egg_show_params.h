// The argument of the egg window.
#pragma once

namespace Source {

struct EggShowParams {
    // How long, in seconds, the player holds the egg before it starts warming.
    float EggHoldTime = 0;
};

} // namespace Source

// The player's prestige as the views see it.
#pragma once

namespace Source {

struct PrestigeOrigin {
    // For the next rank.
    int RequireStars = 0;
    int PrestigeLevel = 0;
    bool IsAvailable = false;
};

} // namespace Source

// The claims that pay gems, each as the player makes it: how the game is made to offer it at each
// start, and how it is claimed.
#pragma once

#include "support/backend_game_test.h"

#include <functional>

namespace Testing {

// The quest whose reward the earn of that kind claims.
inline constexpr auto TheQuest = "L0_b1_q1";

// A claim that pays gems, made ready again at every start (the content is read anew), and taken
// only while the game offers it.
struct Earn {
    const char* Kind;
    std::function<void()> MakeReady;
    std::function<void()> Claim;
    // What else the claim must leave whole once it is paid, if anything.
    std::function<void()> ExpectWhole = nullptr;
};

inline constexpr int EarnCount = 10;
extern const Earn Earns[EarnCount];

} // namespace Testing

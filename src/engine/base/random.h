// The game's one source of chance, seeded by the host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::Random {

void Seed(std::uint64_t seed);

// Excludes `max`, and gives `min` when both are equal.
int Range(int min, int max);
// From 0 up to `bound`, which it excludes; 0 when `bound` is 0 or less.
std::int64_t Below(std::int64_t bound);
// Includes both ends.
float Range(float min, float max);
float Value();

// 36 characters, in lower case. Never repeats with the seed, and may be called from any thread.
std::string NewGuid();
// An id in the form that `NewGuid` gives, the same for the same name.
std::string GuidFrom(std::string_view name);
// True for an id that `GuidFrom` gives, and not `NewGuid`.
bool IsGuidFromName(std::string_view text);
// True for 36 characters in the form that `NewGuid` gives, of either case.
bool IsGuid(std::string_view text);

} // namespace Engine::Random

/*
 * Draws numbers from one 64-bit Mersenne Twister held as process-wide state, so the same seed and
 * order of calls repeat the same results. Identifiers leave that sequence alone: NewGuid reads the
 * random device, and GuidFrom hashes its name.
 */
#include "engine/base/random.h"

#include "engine/base/process.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <random>

namespace Engine::Random {

namespace {

// The standard fixes this generator's numbers but not those of its distributions, so none is used.
struct Generator {
    std::mt19937_64 Bits;
};

std::uint64_t NextBits() { return Global<Generator>().Bits(); }

} // namespace

void Seed(std::uint64_t seed) { Global<Generator>().Bits.seed(seed); }

int Range(int min, int max) {
    if (min == max) return min;
    // Widened first, since the distance between two ints can overflow an int.
    const std::int64_t span = std::int64_t{max} - min;
    const auto step =
        static_cast<std::int64_t>(NextBits() % static_cast<std::uint64_t>(std::abs(span)));
    // Reversed ends count down from `min`: Range(5, 2) gives 5, 4 or 3.
    return static_cast<int>(span > 0 ? min + step : min - step);
}

std::int64_t Below(std::int64_t bound) {
    if (bound <= 0) return 0;
    return static_cast<std::int64_t>(NextBits() % static_cast<std::uint64_t>(bound));
}

float Range(float min, float max) {
    // Rounding could step just past an end; min and max order the limits for reversed ends.
    return std::clamp(min + (max - min) * Value(), std::min(min, max), std::max(min, max));
}

float Value() {
    // A float holds 24 bits exactly, and dividing by the largest such value makes 1 reachable.
    constexpr std::uint64_t top = (1 << 24) - 1;
    return static_cast<float>(NextBits() & top) / top;
}

std::string NewGuid() {
    std::random_device device;
    const auto digits = [&](int count) { return fmt::format("{:08x}", device()).substr(0, count); };
    // The digit 4 marks a random id, and 8 plus 0 to 3 gives 8, 9, a or b.
    return fmt::format("{}-{}-4{}-{:x}{}-{}{}", digits(8), digits(4), digits(3), 8 + device() % 4,
                       digits(3), digits(8), digits(4));
}

std::string GuidFrom(std::string_view name) {
    // Two 64-bit FNV-1a sums of the name, from different starts.
    const auto sum = [&](std::uint64_t hash) {
        for (const char c : name) {
            // Without the cast, a signed char above 127 would extend its sign into the upper bits.
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ULL;
        }
        return hash;
    };
    const std::uint64_t high = sum(0xcbf29ce484222325ULL);
    const std::uint64_t low = sum(0x84222325cbf29ce4ULL);
    const std::string digits = fmt::format("{:016x}{:016x}", high, low);
    return fmt::format("{}-{}-5{}-{:x}{}-{}", digits.substr(0, 8), digits.substr(8, 4),
                       digits.substr(12, 3), 8 + (low >> 62), digits.substr(16, 3),
                       digits.substr(19, 12));
}

// IsGuid runs first, so index 14, just after the second dash, exists.
bool IsGuidFromName(std::string_view text) { return IsGuid(text) && text[14] == '5'; }

bool IsGuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool isDash = i == 8 || i == 13 || i == 18 || i == 23;
        if (isDash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

} // namespace Engine::Random

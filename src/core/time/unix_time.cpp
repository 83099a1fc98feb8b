/*
 * Converts times to whole Unix seconds and clamps those to 32 bits.
 */
#include "core/time/unix_time.h"

#include <limits>

namespace Source {

std::int64_t UnixSecondsOf(DateTime time) {
    // Integer division drops part of a second towards zero, on both sides of 1970.
    return (time - DateTime::UnixEpoch()).Ticks / TimeSpan::TicksPerSecond;
}

int ToUnixTime32(std::int64_t unixSeconds) {
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(unixSeconds, Limits::min(), Limits::max()));
}

} // namespace Source

/*
 * Reads the system's clocks through POSIX calls and converts them to the engine's ticks of 100
 * nanoseconds.
 */
#include "host/desktop/system_clock.h"

#include <ctime>

namespace Host {

namespace {

constexpr int NanosecondsPerTick = 100;

TimeSpan ReadClock(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    // Whole ticks only: 250 nanoseconds count as 2.
    return {time.tv_sec * TimeSpan::TicksPerSecond + time.tv_nsec / NanosecondsPerTick};
}

} // namespace

DateTime SystemClock::UtcNow() const {
    return DateTime::UnixEpoch().WithKind(DateTimeKind::Utc) + ReadClock(CLOCK_REALTIME);
}

TimeSpan SystemClock::LocalOffsetAt(DateTime utc) const {
    const std::time_t seconds = (utc - DateTime::UnixEpoch()).Ticks / TimeSpan::TicksPerSecond;
    std::tm local{};
    // `tm_gmtoff` is the offset in force at that moment, daylight saving included.
    localtime_r(&seconds, &local);
    return {local.tm_gmtoff * TimeSpan::TicksPerSecond};
}

TimeSpan SystemClock::Uptime() const { return ReadClock(CLOCK_BOOTTIME); }

} // namespace Host

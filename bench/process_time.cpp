/*
 * Looks up another process's CPU clock, then reads it; if either call fails, there is no value.
 */
#include "process_time.h"

#include <ctime>

namespace Bench {

std::optional<double> ProcessCpuMilliseconds(int process) {
    clockid_t clock{};
    timespec time{};
    if (clock_getcpuclockid(process, &clock) != 0 || clock_gettime(clock, &time) != 0)
        return std::nullopt;
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

} // namespace Bench

// The wire formats of the two public sources of time.
#pragma once

#include "core/prelude.h"

namespace Source {

// The world-clock service's answer.
struct WorldClockTime {
    std::optional<DateTime> currentDateTime;
    std::optional<TimeSpan> utcOffset;
    std::optional<bool> isDayLightSavingsTime;
    std::string dayOfTheWeek;
    std::string timeZoneName;
    std::optional<std::int64_t> currentFileTime;

    // UTC. Empty for a body that does not parse or that holds no time.
    static std::optional<DateTime> TimeIn(std::string_view body);

    void Describe(Fields& fields);
};

namespace Sntp {

inline constexpr int Port = 123;

std::string Request();
// UTC. Empty for an answer that is too short or whose timestamp is zero.
std::optional<DateTime> TransmitTimeIn(std::string_view answer);

} // namespace Sntp

} // namespace Source

// Times of day and daily windows, such as working hours.
#pragma once

#include "core/prelude.h"

namespace Source {

// A negative hour means a time before midnight.
struct GameDayTime {
    int Hour = 0;
    int Minute = 0;

    constexpr int TotalMinutes() const { return Hour * 60 + Minute; }
    constexpr int TotalSeconds() const { return TotalMinutes() * 60; }
    constexpr operator TimeSpan() const { return TimeSpan::Of(0, Hour, Minute, 0); }

    void Describe(Fields& fields);
    bool operator==(const GameDayTime&) const = default;
};

// Includes both ends. A window whose end is not after its start crosses midnight.
struct GameDayTimeInterval {
    GameDayTime Time1;
    GameDayTime Time2;

    // Looks only at the time of day of `span`.
    bool IsInInterval(TimeSpan span) const;
    // Not wrapped: negative for a window across midnight.
    float HoursInterval() const;

    void Describe(Fields& fields);
    bool operator==(const GameDayTimeInterval&) const = default;
};

// `span` without its whole days.
constexpr TimeSpan WithinDay(TimeSpan span) { return {span.Ticks % TimeSpan::TicksPerDay}; }

} // namespace Source

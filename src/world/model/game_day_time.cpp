/*
 * Tests a time of day against a window, with separate cases for the two ways to write a window
 * across midnight.
 */
#include "world/model/game_day_time.h"

#include "engine/data/codec.h"

namespace Source {

void GameDayTime::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Hour, Minute); }

bool GameDayTimeInterval::IsInInterval(TimeSpan span) const {
    const TimeSpan time = WithinDay(span);
    const TimeSpan start = Time1;
    const TimeSpan end = Time2;
    // From 22:00 to 06:00, 23:00 passes the first test and 05:00 the second. Equal ends admit the
    // whole day.
    if (end <= start) return time >= start || time <= end;
    // Hour -2 to hour 6 does not look reversed, so a day is added to the start: 23:00 is past
    // 22:00 and passes.
    if (Time1.TotalSeconds() < 0) return time > start + TimeSpan::Of(1, 0, 0, 0) || time < end;
    return start <= time && time <= end;
}

float GameDayTimeInterval::HoursInterval() const {
    return static_cast<float>(Time2.TotalMinutes() - Time1.TotalMinutes()) / 60.0f;
}

void GameDayTimeInterval::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Time1, Time2); }

} // namespace Source

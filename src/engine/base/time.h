// Spans and points of time, counted in ticks of 100 ns.
#pragma once

#include "engine/base/enum.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Holds a length of time or a calendar moment as one signed 64-bit tick count, so adding,
// comparing and splitting are plain integer arithmetic. A span is only that count, while a date
// also carries a kind, which labels the count without changing it. The clock fields of a date come
// from its remainder within the day, taken apart by the span's own accessors. Moving a date by
// seconds, minutes, hours or days first builds a span and then uses the one addition operator.
struct TimeSpan {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    // From here on the values no longer fit 32 bits: an hour is 36,000,000,000 ticks.
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    std::int64_t Ticks = 0;

    // The parts may exceed their usual range: Of(0, 0, 90, 0) equals Of(0, 1, 30, 0). Each int is
    // widened by its 64-bit factor before the product is formed.
    static constexpr TimeSpan Of(int days, int hours, int minutes, int seconds) {
        return {days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                seconds * TicksPerSecond};
    }
    // These round to a whole millisecond, and throw for a span that does not fit.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);
    // "[-][d.]hh:mm:ss[.fffffff]", the fraction only when it is not zero.
    static std::optional<TimeSpan> Parse(std::string_view text);
    std::string ToString() const;

    // Days are not wrapped, the smaller parts are. Division and remainder cut towards zero, so a
    // negative span has negative parts: minus 90 minutes gives Hours() -1 and Minutes() -30.
    int Days() const { return static_cast<int>(Ticks / TicksPerDay); }
    int Hours() const { return static_cast<int>(Ticks / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(Ticks / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(Ticks / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(Ticks / TicksPerMillisecond % 1000); }
    // The whole span in one unit: 90 minutes give TotalHours() 1.5, where Hours() gives 1. Counts
    // above 2^53 ticks, about 28 years, may be rounded on the way to double.
    double TotalDays() const { return static_cast<double>(Ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(Ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(Ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(Ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(Ticks) / TicksPerMillisecond; }

    TimeSpan operator+(TimeSpan other) const { return {Ticks + other.Ticks}; }
    TimeSpan operator-(TimeSpan other) const { return {Ticks - other.Ticks}; }
    TimeSpan operator-() const { return {-Ticks}; }
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    auto operator<=>(const TimeSpan&) const = default;
};

ENGINE_ENUM(DateTimeKind, Unspecified, Utc, Local);
ENGINE_ENUM(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday);

// Ticks since the start of year 1. Comparing and subtracting ignore the kind. Leaving the years 1
// to 9999 throws.
class DateTime {
public:
    DateTime() = default;
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return {}; }
    static DateTime MaxValue();
    static DateTime UnixEpoch();
    // The host's clock.
    static DateTime UtcNow();
    static DateTime Now();
    static int DaysInMonth(int year, int month);

    // ISO 8601. "Z" reads as UTC, an offset as local time, and neither as unspecified.
    static std::optional<DateTime> Parse(std::string_view text);
    std::string ToIso8601() const;
    // Understands yyyy, yy, MM, M, dd, d, HH, H, mm, ss and f to fffffff.
    std::string ToString(std::string_view pattern) const;

    std::int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    // The enumeration is qualified because the method of the same name hides it inside the class.
    Engine::DayOfWeek DayOfWeek() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    // Tick 0 is a midnight, so the remainder is the time passed since the latest one.
    TimeSpan TimeOfDay() const { return {_ticks % TimeSpan::TicksPerDay}; }
    DateTime Date() const { return *this - TimeOfDay(); }

    // Changes the label and leaves the ticks: 12:00 stays 12:00 under the new kind.
    DateTime WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }
    // Each takes an unspecified time to be of the other kind.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // The span's rounding applies here, so AddSeconds(0.0004) adds nothing. For steps below a
    // millisecond, add a TimeSpan built from ticks.
    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
    DateTime AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
    DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
    DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }
    DateTime AddMonths(int months) const;

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    TimeSpan operator-(DateTime other) const { return {_ticks - other._ticks}; }
    // 12:00 marked Utc equals 12:00 marked Local, even where these are different moments. Bring
    // both to one kind first if the moment matters.
    bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    auto operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

} // namespace Engine

template <> struct std::hash<Engine::DateTime> {
    // Must agree with operator==: equal times need equal hashes, so the kind stays out of both.
    std::size_t operator()(const Engine::DateTime& time) const {
        return std::hash<std::int64_t>()(time.Ticks());
    }
};

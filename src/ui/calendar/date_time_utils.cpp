/*
 * Stateless date arithmetic around the Unix epoch, plus the rules for weeks and times of day. The
 * functions that read a clock differ in zone: the current-time getters use UTC, IsTimeOfDay the
 * device's local hour, and GetNumberOfWeek the network helper's local time.
 */
#include "ui/calendar/date_time_utils.h"

#include "core/time/network_time_helper.h"
#include "core/time/unix_time.h"

namespace Source::DateTimeUtils {
namespace {

constexpr int DaysPerWeek = 7;
constexpr int SecondsPerWeek = DaysPerWeek * 24 * 60 * 60;
constexpr int HoursPerTimeOfDay = 6;

DateTime Epoch() { return DateTime(1970, 1, 1); }

int WholeSeconds(TimeSpan span) { return ToUnixTime32(span.Ticks / TimeSpan::TicksPerSecond); }

bool HasDateShape(std::string_view text) {
    constexpr std::string_view shape = "0000-00-00";
    // The lengths must match as well, so 2023-1-5 fails, and the fixed offsets in ParseDateString
    // stay in range.
    return std::ranges::equal(text, shape, [](char given, char wanted) {
        return wanted == '-' ? given == '-' : given >= '0' && given <= '9';
    });
}

} // namespace

int GetCurrentTime() { return DateTimeToUnixTime(DateTime::UtcNow()); }

std::int64_t GetCurrentUnixTime() { return UnixSecondsOf(DateTime::UtcNow()); }

DateTime GetCurrentDateTime() { return DateTime::UtcNow(); }

std::int64_t GetCurrentTimeInMs() {
    return (DateTime::UtcNow() - Epoch()).Ticks / TimeSpan::TicksPerMillisecond;
}

double GetCurrentTimeDouble() { return (DateTime::UtcNow() - Epoch()).TotalSeconds(); }

DateTime UnixTimeToDateTime(std::int64_t unixTime) {
    return Epoch().AddSeconds(static_cast<double>(unixTime));
}

DateTime UnixTimeMsToDateTime(std::int64_t unixTimeMs) {
    return Epoch() + TimeSpan::FromMilliseconds(static_cast<double>(unixTimeMs));
}

int DateTimeToUnixTime(DateTime dateTime) { return WholeSeconds(dateTime - Epoch()); }

std::int64_t TotalSeconds(DateTime dateTime) { return UnixSecondsOf(dateTime); }

int UnixTimeToLocalUnixTime(std::int64_t value, bool isLocalTime) {
    if (isLocalTime) return ToUnixTime32(value);
    return DateTimeToUnixTime(UnixTimeToDateTime(value).ToLocalTime());
}

DateTime GetLocalDateTime(DateTime time, bool isLocalTime) {
    return isLocalTime ? time : time.ToLocalTime();
}

DateTime StartOfWeek(DateTime dt, DayOfWeek startOfWeek) {
    const int daysPast = static_cast<int>(dt.DayOfWeek()) - static_cast<int>(startOfWeek);
    // Adding a week before the remainder keeps the step back within 0 to 6 days. With weeks from
    // Monday (1), a Sunday (0) gives (-1 + 7) % 7 = 6 days back.
    return dt.AddDays(-((daysPast + DaysPerWeek) % DaysPerWeek)).Date();
}

int GetWeekRotationNumber(DateTime dt, DateTime startRotationDate, int rotationLength) {
    if (rotationLength < 1) throw ArgumentError("A rotation lasts at least one week");
    const double weeks = static_cast<double>(WholeSeconds(dt - startRotationDate)) / SecondsPerWeek;
    const int week = (ToInt(std::floor(weeks)) + 1) % rotationLength;
    // The last week of a cycle has remainder 0 and is numbered by the length: for a length of 3,
    // weeks 0, 1, 2 and 3 after the start give 1, 2, 3 and 1.
    return week == 0 ? rotationLength : week;
}

int GetNumberOfWeek() {
    const DateTime now = NetworkTimeHelper::GetLocalTime();
    const int daysBeforeNewYear = static_cast<int>(DateTime(now.Year(), 1, 1).DayOfWeek());
    // The days before 1 January fill up its week. If the year begins on a Wednesday (3), 4 January
    // gives 6 / 7 + 1 = 1 and 5 January gives 7 / 7 + 1 = 2.
    return (now.DayOfYear() - 1 + daysBeforeNewYear) / DaysPerWeek + 1;
}

bool IsTimeOfDay(TimeOfDay timeOfDay) {
    constexpr std::array order{TimeOfDay::Night, TimeOfDay::Morning, TimeOfDay::Day,
                               TimeOfDay::Evening};
    // The array follows the clock, unlike the enum: 13 o'clock gives 13 / 6 = 2, which is Day.
    return order[static_cast<std::size_t>(DateTime::Now().Hour() / HoursPerTimeOfDay)] == timeOfDay;
}

DateTime ParseIntDate(int date) {
    if (date == 0) return DateTime::UnixEpoch();
    return DateTime(date / 10000, date / 100 % 100, date % 100);
}

int ParseDateString(std::string_view value) {
    if (!HasDateShape(value)) return 0;
    const int year = *ParseInt(value.substr(0, 4));
    const int month = *ParseInt(value.substr(5, 2));
    const int day = *ParseInt(value.substr(8, 2));
    // The month is checked first because DaysInMonth needs a valid one; 2023-02-29 then fails on
    // the day and gives 0.
    if (year < 1 || month < 1 || month > 12) return 0;
    if (day < 1 || day > DateTime::DaysInMonth(year, month)) return 0;
    return DateTimeToUnixTime(DateTime(year, month, day));
}

} // namespace Source::DateTimeUtils

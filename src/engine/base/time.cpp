/*
 * Does the arithmetic, parsing and printing of time spans and dates, both held as a count of
 * ticks; a date counts from the start of year 1. Calendar fields are worked out from the ticks
 * through std::chrono whenever they are asked for. Parsing runs a TimeScanner over the text from
 * left to right and looks at its verdict once at the end. The current time and the local offset
 * come from the host's IHostClock. A date outside the years 1 to 9999 throws when constructed,
 * while a change of time zone is clamped to that range.
 */
#include "engine/base/time.h"

#include "engine/base/clock.h"
#include "engine/base/process.h"
#include "engine/base/text.h"

#include <fmt/core.h>

#include <chrono>
#include <cmath>

namespace Engine {

namespace {

// Days from the first day of year 1, where ticks start, to the first of 1970, where std::chrono
// starts.
constexpr std::int64_t DaysToUnixEpoch = 719'162;
// The years 1 to 9999 have 3,652,059 days, and the last tick is one short of the day after them.
constexpr std::int64_t LastTick = 3'652'059 * TimeSpan::TicksPerDay - 1;
constexpr int FractionDigits = 7;

// Rounds to whole milliseconds, so 1.0004 seconds becomes exactly one second.
TimeSpan SpanOf(double amount, std::int64_t ticksPerUnit) {
    const double milliseconds =
        std::round(amount * static_cast<double>(ticksPerUnit / TimeSpan::TicksPerMillisecond));
    constexpr auto most = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
    // Written as a negated "less than" so that NaN, for which every comparison is false, throws
    // too. The limit also keeps the multiplication below from overflowing.
    if (!(std::abs(milliseconds) < most)) throw ArgumentError("The time span is too long");
    return {static_cast<std::int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond};
}

std::chrono::year_month_day CivilDate(std::int64_t ticks) {
    return std::chrono::sys_days(
        std::chrono::days(ticks / TimeSpan::TicksPerDay - DaysToUnixEpoch));
}

std::optional<std::int64_t> TicksOf(int year, int month, int day, int hour, int minute,
                                    int second) {
    // The month is checked before DaysInMonth is asked, which needs one from 1 to 12. Hour 24 and
    // second 60 are refused further down.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DateTime::DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    const std::chrono::sys_days date = std::chrono::year(year) / month / day;
    const auto days = static_cast<int>(date.time_since_epoch().count() + DaysToUnixEpoch);
    return TimeSpan::Of(days, hour, minute, second).Ticks;
}

DateTime ShiftWithinRange(DateTime time, TimeSpan offset, DateTimeKind kind) {
    // Near either end of the calendar a zone offset could leave the range: 01:00 on the first day
    // of year 1, moved back two hours, stays at tick 0 instead of throwing.
    return DateTime(std::clamp<std::int64_t>(time.Ticks() + offset.Ticks, 0, LastTick), kind);
}

// Reads the pieces of a time's text from left to right, and remembers whether one was missing.
class TimeScanner {
public:
    // Keeps a view, so the text must outlive the scanner. After a failure the readers go on
    // returning numbers, which mean nothing unless HasReadAll is true at the end.
    explicit TimeScanner(std::string_view text) : _rest(text) {}

    bool Take(char expected) {
        if (!_rest.starts_with(expected)) return false;
        _rest.remove_prefix(1);
        return true;
    }
    int Number(int leastDigits, int mostDigits) {
        int value = 0, digits = 0;
        // The cap on digits keeps the value within an int. Surplus digits stay in the text, where
        // the next separator or HasReadAll trips over them.
        for (; digits < mostDigits && IsAtDigit(); ++digits) value = value * 10 + TakeDigit();
        _hasFailed |= digits < leastDigits;
        return value;
    }
    int NumberAfter(char separator) {
        _hasFailed |= !Take(separator);
        return Number(2, 2);
    }
    std::int64_t FractionTicks() {
        if (!Take('.')) return 0;
        _hasFailed |= !IsAtDigit();
        std::int64_t ticks = 0;
        // The first digit is worth a tenth of a second, the next a tenth of that. Once the unit
        // has shrunk to 0 further digits are read but add nothing, so a finer fraction is cut, not
        // rounded.
        for (std::int64_t unit = TimeSpan::TicksPerSecond / 10; IsAtDigit(); unit /= 10) {
            ticks += TakeDigit() * unit;
        }
        return ticks;
    }
    std::optional<TimeSpan> ZoneOffset() {
        const bool isBehind = Take('-');
        if (!isBehind && !Take('+')) return std::nullopt;
        const int hours = Number(2, 2);
        // The colon and the minutes are optional: "+02:00", "+0200" and "+02" all give two hours.
        Take(':');
        const TimeSpan offset = TimeSpan::Of(0, hours, Number(0, 2), 0);
        return isBehind ? -offset : offset;
    }
    bool HasReadAll() const { return !_hasFailed && _rest.empty(); }

private:
    bool IsAtDigit() const { return !_rest.empty() && _rest[0] >= '0' && _rest[0] <= '9'; }
    // Must follow a successful IsAtDigit, as it reads the first character unchecked. The exchange
    // returns the view from before the step.
    int TakeDigit() { return std::exchange(_rest, _rest.substr(1))[0] - '0'; }

    std::string_view _rest;
    bool _hasFailed = false;
};

std::string FractionText(std::int64_t ticks) {
    // The padding keeps leading zeros, without which 5 ticks would read as half a second.
    return ToPadded(ticks % TimeSpan::TicksPerSecond, FractionDigits);
}

std::string ZoneText(TimeSpan offset) {
    // The sign is taken from the ticks because the hours may lose it: at minus 30 minutes they are
    // 0, and the text must still be "-00:30".
    return fmt::format("{}{:02}:{:02}", offset.Ticks < 0 ? '-' : '+', std::abs(offset.Hours()),
                       std::abs(offset.Minutes()));
}

} // namespace

TimeSpan TimeSpan::FromMilliseconds(double amount) { return SpanOf(amount, TicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return SpanOf(seconds, TicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return SpanOf(minutes, TicksPerMinute); }
TimeSpan TimeSpan::FromHours(double hours) { return SpanOf(hours, TicksPerHour); }
TimeSpan TimeSpan::FromDays(double days) { return SpanOf(days, TicksPerDay); }

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
    TimeScanner scanner(text);
    const bool isNegative = scanner.Take('-');
    int days = 0, hours = scanner.Number(1, 7);
    // Whether the first number meant days shows only at the point after it. In "1.02:03:04" the 1
    // is first read as hours, then moves to the days as 02 takes its place. Without days the hours
    // still end at 23, so "26:00" is refused and "1.02:00" is the way to write it.
    if (scanner.Take('.')) days = std::exchange(hours, scanner.Number(1, 2));
    const int minutes = scanner.NumberAfter(':');
    const int seconds = scanner.Take(':') ? scanner.Number(2, 2) : 0;
    const TimeSpan fraction{scanner.FractionTicks()};
    if (!scanner.HasReadAll() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    const TimeSpan span = Of(days, hours, minutes, seconds) + fraction;
    return isNegative ? -span : span;
}

std::string TimeSpan::ToString() const {
    // The lowest 64-bit value has no positive counterpart, so it is raised by one tick before it
    // is negated.
    if (Ticks < 0) return "-" + TimeSpan{-std::max(Ticks, -INT64_MAX)}.ToString();
    std::string text = Days() > 0 ? ToText(Days()) + "." : "";
    text += fmt::format("{:02}:{:02}:{:02}", Hours(), Minutes(), Seconds());
    return Ticks % TicksPerSecond == 0 ? text : text + "." + FractionText(Ticks);
}

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    if (ticks < 0 || ticks > LastTick) throw ArgumentError("No such date in the years 1 to 9999");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : DateTime(TicksOf(year, month, day, hour, minute, second).value_or(-1), kind) {}

DateTime DateTime::MaxValue() { return DateTime(LastTick); }

DateTime DateTime::UnixEpoch() {
    return DateTime(DaysToUnixEpoch * TimeSpan::TicksPerDay, DateTimeKind::Utc);
}

DateTime DateTime::UtcNow() { return Outside<IHostClock>().UtcNow().WithKind(DateTimeKind::Utc); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

int DateTime::DaysInMonth(int year, int month) {
    return static_cast<int>(unsigned((std::chrono::year(year) / month / std::chrono::last).day()));
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    TimeScanner scanner(text);
    const int year = scanner.Number(4, 4);
    const int month = scanner.NumberAfter('-');
    const int day = scanner.NumberAfter('-');
    int hour = 0, minute = 0, second = 0;
    if (scanner.Take('T') || scanner.Take(' ')) {
        hour = scanner.Number(2, 2);
        minute = scanner.NumberAfter(':');
        if (scanner.Take(':')) second = scanner.Number(2, 2);
    }
    const TimeSpan fraction{scanner.FractionTicks()};
    const bool isUtc = scanner.Take('Z');
    const std::optional<TimeSpan> offset = isUtc ? std::nullopt : scanner.ZoneOffset();
    const std::optional<std::int64_t> ticks = TicksOf(year, month, day, hour, minute, second);
    // The fields are put to use only from here on, after both the shape of the text and the ranges
    // have passed.
    if (!scanner.HasReadAll() || !ticks) return std::nullopt;

    const DateTime time = DateTime(*ticks) + fraction;
    // The offset is how far the written time is ahead of UTC, so it is subtracted: 12:00+02:00 is
    // 10:00 UTC, which is then returned as the host's local time.
    if (offset) return ShiftWithinRange(time, -*offset, DateTimeKind::Utc).ToLocalTime();
    return isUtc ? time.WithKind(DateTimeKind::Utc) : time;
}

std::string DateTime::ToIso8601() const {
    std::string text = ToString("yyyy-MM-ddTHH:mm:ss.fffffff");
    // The point stops this from eating into the seconds: "12:30:00.0000000" shrinks to "12:30:00."
    // and then loses its point, while ".2500000" becomes ".25".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    if (_kind == DateTimeKind::Utc) return text + "Z";
    if (_kind == DateTimeKind::Unspecified) return text;
    return text + ZoneText(Outside<IHostClock>().LocalOffsetAt(ToUniversalTime()));
}

std::string DateTime::ToString(std::string_view pattern) const {
    std::string text;
    while (!pattern.empty()) {
        // Equal letters form one field and their number is its width. A run that reaches the end
        // of the pattern gives npos, hence the minimum.
        const std::size_t run = std::min(pattern.find_first_not_of(pattern[0]), pattern.size());
        const int digits = static_cast<int>(run);
        switch (pattern[0]) {
        // One or two letters print the year within its century: 2024 is "24" for "yy".
        case 'y': text += ToPadded(digits <= 2 ? Year() % 100 : Year(), digits); break;
        case 'M': text += ToPadded(Month(), digits); break;
        case 'd': text += ToPadded(Day(), digits); break;
        case 'H': text += ToPadded(Hour(), digits); break;
        case 'm': text += ToPadded(Minute(), digits); break;
        case 's': text += ToPadded(Second(), digits); break;
        // Cuts without rounding, and gives no more than seven digits however long the run.
        case 'f': text += FractionText(_ticks).substr(0, run); break;
        // Other characters are copied. There is no quoting, so the letters above cannot be printed
        // as themselves.
        default: text += pattern.substr(0, run);
        }
        pattern.remove_prefix(run);
    }
    return text;
}

int DateTime::Year() const { return int(CivilDate(_ticks).year()); }
int DateTime::Month() const { return static_cast<int>(unsigned(CivilDate(_ticks).month())); }
int DateTime::Day() const { return static_cast<int>(unsigned(CivilDate(_ticks).day())); }
int DateTime::DayOfYear() const { return (*this - DateTime(Year(), 1, 1)).Days() + 1; }

// The first day of year 1 was a Monday.
DayOfWeek DateTime::DayOfWeek() const {
    // The 1 makes tick 0 a Monday in an enumeration that starts with Sunday at 0. The first of
    // 1970 gives 719,163 % 7 = 4, a Thursday.
    return static_cast<Engine::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::ToLocalTime() const {
    // A time of unspecified kind is taken as UTC here but as local in ToUniversalTime, so calling
    // either one on it shifts it.
    if (_kind == DateTimeKind::Local) return *this;
    return ShiftWithinRange(*this, Outside<IHostClock>().LocalOffsetAt(*this), DateTimeKind::Local);
}

// The offset depends on the answer, so a first guess picks the right side of a clock change.
DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    const IHostClock& clock = Outside<IHostClock>();
    const DateTime guess = ShiftWithinRange(*this, -clock.LocalOffsetAt(*this), DateTimeKind::Utc);
    // Suppose the offset goes from +1 to +2 hours at 01:00 UTC and the clock answers +2 for local
    // 01:30. The guess is then 23:30 UTC of the day before, where the offset is +1, and this
    // second step gives the right 00:30.
    return ShiftWithinRange(*this, -clock.LocalOffsetAt(guess), DateTimeKind::Utc);
}

DateTime DateTime::AddMonths(int months) const {
    // Counts months from zero so that division carries into the year. January 2024 plus one is
    // 24,289, which is year 2024 and month 2; the 31st is then lowered to the 29th. A result in
    // year 0 or 10000 throws.
    const int index = Year() * 12 + Month() - 1 + months;
    const int year = index / 12, month = index % 12 + 1;
    return DateTime(year, month, std::min(Day(), DaysInMonth(year, month)), 0, 0, 0, _kind) +
           TimeOfDay();
}

DateTime DateTime::operator+(TimeSpan span) const {
    // A huge span is lowered to one that is still too long for any date, so the sum cannot
    // overflow and the constructor throws. Negative spans need no such limit, as the ticks they
    // are added to are never below 0.
    return DateTime(_ticks + std::min(span.Ticks, LastTick + 1), _kind);
}

} // namespace Engine

/*
 * Writes durations as text, in fixed English forms or through the interface sheet's localized
 * strings. The formatters test from the largest unit down and let the first one that is at least 1
 * choose the form, dropping the smaller units that the form has no room for. The two short formats
 * share HoursAndMinutes and differ in what joins the two parts. CountdownText makes no text
 * itself; it tells a caller when a new one is due.
 */
#include "core/text/time_span_utils.h"

#include "ui/localization/lang.h"

namespace Corvane::Utils::TimeSpanUtils {

namespace {

template <class... Args> std::string InterfaceText(const std::string& key, const Args&... args) {
    return Format(Lang::Get(key, Localization::ESheet::Interface), args...);
}

std::string TwoDigits(int value) { return ToPadded(value, 2); }

} // namespace

std::string TimeSpanToString(TimeSpan time) {
    if (time.Days() >= 1) {
        return Format("{0}d {1:00}:{2:00}:{3:00}", time.Days(), time.Hours(), time.Minutes(),
                      time.Seconds());
    }
    if (time.Hours() >= 1)
        return Format("{0}h:{1:00}m:{2:00}s", time.Hours(), time.Minutes(), time.Seconds());
    return Format("{0:00}m:{1:00}s", time.Minutes(), time.Seconds());
}

std::string TimeSpanToHhMm(TimeSpan time) {
    if (time.Days() >= 1) return Format("{0}d {1:00}h", time.Days(), time.Hours());
    if (time.Hours() >= 1) return Format("{0}h {1:00}m", time.Hours(), time.Minutes());
    if (time.Minutes() >= 1) return Format("{0:00}m {1:00}s", time.Minutes(), time.Seconds());
    return Format("{0:00}s", time.Seconds());
}

std::string TimeSpanToHhMmLocalized(TimeSpan time) {
    // Padded up front, so that the localized strings need no number format of their own. Hours are
    // padded even when they lead, "02" where TimeSpanToHhMm writes "2"; days are not.
    const std::string hours = TwoDigits(time.Hours());
    const std::string minutes = TwoDigits(time.Minutes());
    const std::string seconds = TwoDigits(time.Seconds());
    if (time.Days() >= 1) return InterfaceText("Timer.DayHour", time.Days(), hours);
    if (time.Hours() >= 1) return InterfaceText("Timer.HourMinute", hours, minutes);
    if (time.Minutes() >= 1) return InterfaceText("Timer.MinuteSecond", minutes, seconds);
    return InterfaceText("Timer.Second", seconds);
}

namespace {

// The hours' text ends with the no-break space that joins it to the minutes where the language
// writes one ("1 h 35 min", but "1時間35分"), which hours alone do not need. `joint` takes its
// place between the two.
std::string HoursAndMinutes(TimeSpan time, bool showZeroMinutes, std::string_view joint) {
    constexpr std::string_view noBreakSpace = "\u00a0";
    // Days are folded into the hours: 1 day and 2 hours count as 26 hours.
    const int totalHours = time.Days() * 24 + time.Hours();
    std::string hours = totalHours > 0 ? InterfaceText("TimeBooster.HoursAmount", totalHours) : "";
    const std::string minutes =
        time.Minutes() > 0 ? InterfaceText("TimeBooster.MinutesAmount", time.Minutes()) : "";
    // Under a minute, zero included, both parts are empty, and the result is "<" joined to the
    // text for one minute.
    if (showZeroMinutes && IsBlank(hours + minutes))
        return std::string("<").append(noBreakSpace) +
               InterfaceText("TimeBooster.MinutesAmount", 1);
    const bool spaced = hours.ends_with(noBreakSpace);
    // The space takes two bytes in UTF-8, so its own size is cut off rather than one character.
    if (spaced) hours.resize(hours.size() - noBreakSpace.size());
    if (minutes.empty()) return Trim(hours);
    // The joint goes in only where the language had a space: "1 h" and "35 min" get it, while
    // "1時間" and "35分" are joined directly whichever joint was asked for.
    return Trim(hours.append(spaced ? joint : "").append(minutes));
}

} // namespace

std::string TimeSpanToShortFormatLocalized(TimeSpan time, bool showZeroMinutes) {
    return HoursAndMinutes(time, showZeroMinutes, "\u00a0");
}

std::string TimeSpanToShortFormatOverTwoLines(TimeSpan time) {
    return HoursAndMinutes(time, false, " ");
}

bool CountdownText::Changes(TimeSpan left) {
    const MadeOf now{left.Ticks / TimeSpan::TicksPerSecond, Lang::CurrLanguage()};
    // Stores the new state and compares the old one with it in one step. An empty state equals no
    // value, which makes the first call, and the one after Forget, true.
    return std::exchange(_madeOf, now) != now;
}

} // namespace Corvane::Utils::TimeSpanUtils

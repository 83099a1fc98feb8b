/*
 * Writes stat values and money the English way first, then has the application object turn the
 * text into the device's form. The time of day skips that second step and keeps its fixed pattern.
 */
#include "screens/widgets/ui_formatting_util.h"

#include "core/text/string_utils.h"
#include "core/utilities/float_extensions.h"
#include "engine/platform/application.h"

namespace Source::UIFormattingUtil {
namespace {

// The stat value the English way, "2,331.90".
std::string EnglishStatValue(float statValue) {
    const int whole = ToInt(statValue);
    // A negative value never gets decimals: -3.5 is cut to -3, the remainder is -0.5, and the text
    // is "-3".
    if (statValue - static_cast<float>(whole) <= 0)
        return StringUtils::WithThousands(ToText(whole));
    return StringUtils::WithThousands(
        ToFixed(static_cast<double>(FloatExtensions::RoundTo(statValue, 0.1f)), 2));
}

} // namespace

std::string FormatStatValue(float statValue) {
    return Outside<Application>().LocalNumber(EnglishStatValue(statValue));
}

std::string FormatStatPercent(float statValue) {
    return Outside<Application>().LocalPercent(EnglishStatValue(statValue));
}

std::string WithMinusSign(std::string number) {
    if (number.starts_with('-')) number.replace(0, 1, "\u2212");
    return number;
}

std::string FormatWithCents(float amount) {
    return Outside<Application>().LocalNumber(
        StringUtils::WithThousands(ToFixed(static_cast<double>(amount), 2)));
}

std::string FormatTimeOfDay(TimeSpan time) {
    constexpr int Noon = 12;
    // Midnight and noon both leave 0 here and are written as 12: 00:05 gives "12:05 AM", 12:05
    // gives "12:05 PM" and 15:30 gives "03:30 PM".
    const int hour = time.Hours() % Noon;
    return Format("{0:00}:{1:00} {2}", hour == 0 ? Noon : hour, time.Minutes(),
                  time.Hours() < Noon ? "AM" : "PM");
}

float DisplayedProgress(float progress) { return std::isnan(progress) ? 0 : progress; }

std::string FormatProgress(float progress) {
    return Outside<Application>().LocalPercent(ToText(ToInt(DisplayedProgress(progress) * 100)));
}

} // namespace Source::UIFormattingUtil

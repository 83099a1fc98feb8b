#include "screens/widgets/ui_formatting_util.h"

#include "core/utilities/float_extensions.h"
#include "engine/platform/application.h"

namespace Source::UIFormattingUtil {
namespace {

// Groups the whole part in thousands, as the HUD writes money, so that a panel's figure reads
// like the counter above it.
std::string WithThousands(std::string text) {
    constexpr std::size_t GroupSize = 3;
    const std::size_t firstDigit = text.starts_with('-') ? 1 : 0;
    const std::size_t point = std::min(text.find('.'), text.size());
    for (std::size_t end = point; end > firstDigit + GroupSize; end -= GroupSize) {
        text.insert(end - GroupSize, ",");
    }
    return text;
}

// The stat value the English way, "2,331.90".
std::string EnglishStatValue(float statValue) {
    const int whole = ToInt(statValue);
    if (statValue - static_cast<float>(whole) <= 0) return WithThousands(ToText(whole));
    return WithThousands(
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
        WithThousands(ToFixed(static_cast<double>(amount), 2)));
}

std::string FormatTimeOfDay(TimeSpan time) {
    constexpr int Noon = 12;
    const int hour = time.Hours() % Noon;
    return Format("{0:00}:{1:00} {2}", hour == 0 ? Noon : hour, time.Minutes(),
                  time.Hours() < Noon ? "AM" : "PM");
}

float DisplayedProgress(float progress) { return std::isnan(progress) ? 0 : progress; }

std::string FormatProgress(float progress) {
    return Format("{0}%", ToInt(DisplayedProgress(progress) * 100));
}

} // namespace Source::UIFormattingUtil

/*
 * Builds rich-text colour tags and groups digits in thousands. A Color becomes six hexadecimal
 * digits and then goes through the string overload. Numbers are first written with English marks,
 * and the application turns those into the marks of the device's language as the last step.
 */
#include "core/text/string_utils.h"

#include "engine/base/process.h"
#include "engine/platform/application.h"

namespace Corvane::Utils::StringUtils {

namespace {

// Channels are truncated, not rounded: a grey of 0.5 is 7F.
std::string GetColorHexString(Color color) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string hex;
    for (const float channel : {color.r, color.g, color.b}) {
        // Clamping first keeps the level within 0 to 255, so both digit lookups stay in range: 200
        // gives 12 and 8, "C8".
        const auto level = static_cast<std::size_t>(ToInt(Clamp01(channel) * 255));
        hex += {digits[level / 16], digits[level % 16]};
    }
    return hex;
}

} // namespace

std::string AddColorTag(const std::string& message, const std::string& color) {
    return Format("<color=#{0}>{1}</color>", Replace(color, "#", ""), message);
}

std::string AddColorTag(const std::string& message, Color color) {
    return AddColorTag(message, GetColorHexString(color));
}

std::string WithThousands(std::string englishNumber) {
    constexpr std::size_t groupSize = 3;
    const std::size_t firstDigit = englishNumber.starts_with('-') ? 1 : 0;
    const std::size_t point = std::min(englishNumber.find('.'), englishNumber.size());
    // Works from the right, so an insertion leaves the positions still to come valid. In
    // "-1234567.50" the commas go in at 5 and then at 2; "-123" gets none, as the sign is not
    // counted as a digit.
    for (std::size_t end = point; end > firstDigit + groupSize; end -= groupSize) {
        englishNumber.insert(end - groupSize, ",");
    }
    return englishNumber;
}

std::string GetNumberWithCommas(std::int64_t value, int numberDecimalDigits) {
    std::string text = WithThousands(ToText(value));
    // The decimals are always zeros, since the value is whole: 1234 with two digits becomes
    // "1,234.00" before localization.
    if (numberDecimalDigits > 0) text += "." + ToPadded(0, numberDecimalDigits);
    return Outside<Application>().LocalNumber(text);
}

} // namespace Corvane::Utils::StringUtils

#include "core/text/string_utils.h"

namespace Corvane::Utils::StringUtils {

namespace {

// Channels are truncated, not rounded: a grey of 0.5 is 7F.
std::string GetColorHexString(Color color) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string hex;
    for (const float channel : {color.r, color.g, color.b}) {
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

std::string GetNumberWithCommas(int value, int numberDecimalDigits) {
    constexpr std::size_t groupSize = 3;
    std::string text = ToText(value);
    const std::size_t firstDigit = value < 0 ? 1 : 0;
    for (std::size_t end = text.size(); end > firstDigit + groupSize; end -= groupSize) {
        text.insert(end - groupSize, ",");
    }
    if (numberDecimalDigits > 0) text += "." + ToPadded(0, numberDecimalDigits);
    return text;
}

} // namespace Corvane::Utils::StringUtils

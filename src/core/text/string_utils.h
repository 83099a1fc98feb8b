// Rich-text colour tags, and numbers with thousands separators.
#pragma once

#include "core/prelude.h"

namespace Corvane::Utils::StringUtils {

// `color` is hexadecimal digits, with or without "#".
std::string AddColorTag(const std::string& message, const std::string& color);
// The colour's alpha is ignored.
std::string AddColorTag(const std::string& message, Color color);
inline std::string AddColorTag(Color color, const std::string& tag) {
    return AddColorTag(tag, color);
}

template <class Message, class AnyColor>
    requires(std::is_arithmetic_v<Message> || NamedEnum<Message>)
std::string AddColorTag(Message message, const AnyColor& color) {
    return AddColorTag(ToText(message), color);
}

// The whole part of a number written the English way, grouped in thousands: "-1234567.50" gives
// "-1,234,567.50". For texts that keep English marks, and for `Application::LocalNumber`.
std::string WithThousands(std::string englishNumber);

// 1234567 gives "1,234,567" in English, "1.234.567" in German and "1 234 567" in French: the
// marks of the device's language, as in every other number the player reads. A comma between
// thousands reads as a decimal comma in most of the game's languages ("4,000" as four).
std::string GetNumberWithCommas(std::int64_t value, int numberDecimalDigits = 0);

} // namespace Corvane::Utils::StringUtils

namespace Source {
namespace StringUtils = Corvane::Utils::StringUtils;
}

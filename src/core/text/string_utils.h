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

// 1234567 gives "1,234,567" in every language.
std::string GetNumberWithCommas(int value, int numberDecimalDigits = 0);

} // namespace Corvane::Utils::StringUtils

namespace Source {
namespace StringUtils = Corvane::Utils::StringUtils;
}

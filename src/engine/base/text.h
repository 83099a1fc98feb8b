// UTF-8 text: formatting, parsing and letter case. Nothing here depends on the locale.
#pragma once

#include "engine/base/enum.h"
#include "engine/base/list.h"
#include "engine/base/time.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// Fractions give the shortest text that reads back as the same number; flags "True" and "False".
std::string ToText(float value);
std::string ToText(double value);
std::string ToText(TimeSpan value);
std::string ToText(DateTime value);
inline std::string ToText(std::string_view value) { return std::string(value); }
template <std::integral T> std::string ToText(T value) {
    if constexpr (std::same_as<T, bool>)
        return value ? "True" : "False";
    else if constexpr (std::same_as<T, char>)
        return std::string(1, value);
    else
        return std::to_string(value);
}
template <NamedEnum E> std::string ToText(E value) { return NameOf(value); }
// An absent value gives the empty text.
template <class T> std::string ToText(const std::optional<T>& value) {
    return value ? ToText(*value) : std::string();
}

// Exactly `decimals` digits after the point; halves go away from zero.
std::string ToFixed(double value, int decimals);
// At least `digits` digits: 7 gives "07".
std::string ToPadded(std::int64_t value, int digits);

std::string FormatTexts(std::string_view pattern, std::span<const std::string> arguments);

// Fills "{0}", "{1}" and so on with `ToText` of the arguments; "{}" takes the next one, "{0:00}"
// and
// "{0:D2}" pad a whole number, and "{{" and "}}" are braces. A malformed pattern throws.
template <class... Args> std::string Format(std::string_view pattern, const Args&... args) {
    const std::string arguments[] = {ToText(args)..., {}};
    return FormatTexts(pattern, std::span(arguments, sizeof...(Args)));
}

// White space around the number is allowed; anything else that is left over is not.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "true" or "false", in any case.
std::optional<bool> ParseBool(std::string_view text);

// Keeps empty pieces.
List<std::string> Split(std::string_view text, char separator);
std::string Join(const List<std::string>& pieces, std::string_view separator);
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
std::string Trim(std::string_view text);
bool IsBlank(std::string_view text);
bool Contains(std::string_view text, std::string_view piece);

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool IsLetter(char32_t character);
bool IsDigit(char32_t character);
bool IsWhiteSpace(char32_t character);

// Malformed input becomes the replacement character.
std::u16string ToUtf16(std::string_view text);
std::u32string ToUtf32(std::string_view text);
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(std::u32string_view text);

} // namespace Engine

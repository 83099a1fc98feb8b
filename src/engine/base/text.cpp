/*
 * Turns numbers, times and flags into UTF-8 text and back, fills patterns, and does the splitting,
 * trimming and letter case that go with it. Numbers pass through fmt on the way out and
 * std::from_chars on the way in. Case and character classes come from ICU, whose strings are
 * UTF-16, so such calls convert with ToUnicode and, where text is returned, back with FromUnicode.
 * A parser answers bad input with an empty optional, whereas a pattern that does not fit its
 * arguments throws a FormatError. The functions share no state that changes.
 */
#include "engine/base/text.h"

#include <fmt/core.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>

namespace Engine {

namespace {

// Trim, and through it the number parsers, knows only these six. IsBlank asks ICU instead, so a
// lone no-break space is blank and yet survives Trim.
constexpr std::string_view AsciiWhiteSpace = " \t\n\v\f\r";

template <class Number> std::string FractionToText(Number value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // fmt writes a small exponent letter, so 1e+20 becomes "1E+20".
    return Replace(fmt::format("{}", value), "e", "E");
}

template <class Number> std::optional<Number> ParseNumber(std::string_view text) {
    const std::string trimmed = Trim(text);
    // std::from_chars takes a minus but no plus, so one plus is stepped over by hand. "+-5" keeps
    // its plus and is thereby refused, where skipping it would read -5.
    const bool hasPlus = trimmed.starts_with('+') && !trimmed.starts_with("+-");
    const char* end = trimmed.data() + trimmed.size();
    Number value{};
    const auto [last, error] = std::from_chars(trimmed.data() + hasPlus, end, value);
    // Stopping short of the end means that something was left over, as in "12px". Empty text and a
    // number too large for the type come back as errors, never as a clipped value.
    return error == std::errc() && last == end ? std::optional(value) : std::nullopt;
}

icu::UnicodeString ToUnicode(std::string_view text) { return icu::UnicodeString::fromUTF8(text); }

std::string FromUnicode(const icu::UnicodeString& text) {
    std::string bytes;
    return text.toUTF8String(bytes);
}

// `style` is "00" or "D2"; an argument that is no whole number stays as it is.
std::string ApplyStyle(const std::string& argument, std::string_view style) {
    const std::optional<std::int64_t> number = ParseLong(argument);
    if (!number) return argument;
    // A bare "D" asks for 0 digits, which ToPadded raises to 1.
    if (style.starts_with('D')) return ToPadded(*number, ParseInt(style.substr(1)).value_or(0));
    return ToPadded(*number, static_cast<int>(std::ranges::count(style, '0')));
}

[[noreturn]] void FailPattern(std::string_view pattern) {
    throw FormatError("The pattern \"" + std::string(pattern) + "\" does not fit its arguments");
}

} // namespace

std::string ToText(float value) { return FractionToText(value); }
std::string ToText(double value) { return FractionToText(value); }
std::string ToText(TimeSpan value) { return value.ToString(); }
std::string ToText(DateTime value) { return value.ToIso8601(); }

std::string ToFixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Infinities, NaN and numbers too large to scale leave here in the form of ToText, without the
    // fixed decimals.
    if (!std::isfinite(value * scale)) return ToText(value);
    // Adding zero turns a negative zero into a plain one.
    return fmt::format("{:.{}f}", std::round(value * scale) / scale + 0.0, decimals);
}

std::string ToPadded(std::int64_t value, int digits) {
    // The width of the format counts the sign as well, so a negative number gets one more place:
    // -7 with 2 digits is "-07", not "-7".
    return fmt::format("{:0{}}", value, std::max(digits, 1) + (value < 0));
}

// Copies the pattern and replaces its holes in one pass. Inserted arguments are not scanned again,
// so braces inside them are harmless to the pattern.
std::string FormatTexts(std::string_view pattern, std::span<const std::string> arguments) {
    std::string text;
    int next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char character = pattern[i];
        const bool isBrace = character == '{' || character == '}';
        // Tested before a hole is looked for, so a doubled brace gives one brace and the second is
        // skipped below. "{{0}}" therefore yields the text "{0}" and uses no argument.
        if (!isBrace || pattern.substr(i + 1).starts_with(character)) {
            text += character;
            i += isBrace;
            continue;
        }
        const std::size_t close = pattern.find('}', i);
        if (character == '}' || close == std::string_view::npos) FailPattern(pattern);
        const std::string_view hole = pattern.substr(i + 1, close - i - 1);
        const std::size_t colon = hole.find(':');
        // Only a fully empty hole takes the next argument, and numbered holes do not move that
        // count: "{1}{}" gives argument 1, then argument 0. In "{:00}" the index is missing, which
        // becomes -1 and fails.
        const int index = hole.empty() ? next++ : ParseInt(hole.substr(0, colon)).value_or(-1);
        if (index < 0 || index >= std::ssize(arguments)) FailPattern(pattern);
        const std::string& argument = arguments[static_cast<std::size_t>(index)];
        text += colon == std::string_view::npos ? argument
                                                : ApplyStyle(argument, hole.substr(colon + 1));
        i = close;
    }
    return text;
}

std::optional<int> ParseInt(std::string_view text) { return ParseNumber<int>(text); }
std::optional<std::int64_t> ParseLong(std::string_view text) {
    return ParseNumber<std::int64_t>(text);
}
std::optional<float> ParseFloat(std::string_view text) { return ParseNumber<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseNumber<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    const std::string word = ToLower(Trim(text));
    return word == "true" || word == "false" ? std::optional(word == "true") : std::nullopt;
}

// Gives one piece more than there are separators: "a,,b" has three pieces, "a," ends in an empty
// one, and empty text gives a single empty piece.
List<std::string> Split(std::string_view text, char separator) {
    List<std::string> pieces;
    for (std::size_t end; (end = text.find(separator)) != std::string_view::npos;) {
        pieces.Add(std::string(text.substr(0, end)));
        text.remove_prefix(end + 1);
    }
    pieces.Add(std::string(text));
    return pieces;
}

std::string Join(const List<std::string>& pieces, std::string_view separator) {
    std::string text;
    for (int i = 0; i < pieces.Count(); ++i) text.append(i > 0 ? separator : "").append(pieces[i]);
    return text;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at 0 forever without getting any further, so the text is then
    // returned as it is. What was put in is not searched again: replacing "aa" by "b" in "aaa"
    // gives "ba".
    for (std::size_t at; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(AsciiWhiteSpace);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(AsciiWhiteSpace) - first + 1));
}

// Empty text counts as blank.
bool IsBlank(std::string_view text) { return std::ranges::all_of(ToUtf32(text), IsWhiteSpace); }

bool Contains(std::string_view text, std::string_view piece) {
    return text.find(piece) != std::string_view::npos;
}

std::string ToUpper(std::string_view text) {
    // The root locale keeps the result the same on every machine; Turkish rules, for one, would
    // turn "i" into a dotted capital. The length may change, as "ß" becomes "SS".
    return FromUnicode(ToUnicode(text).toUpper(icu::Locale::getRoot()));
}

std::string ToLower(std::string_view text) {
    return FromUnicode(ToUnicode(text).toLower(icu::Locale::getRoot()));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Compares by full case folding, so "ß" equals "ss". Nothing is normalized: a letter with a
    // combining accent differs from its single-character form.
    return ToUnicode(a).caseCompare(ToUnicode(b), U_FOLD_CASE_DEFAULT) == 0;
}

bool IsLetter(char32_t character) { return u_isalpha(static_cast<UChar32>(character)); }
bool IsDigit(char32_t character) { return u_isdigit(static_cast<UChar32>(character)); }
bool IsWhiteSpace(char32_t character) { return u_isUWhiteSpace(static_cast<UChar32>(character)); }

std::u16string ToUtf16(std::string_view text) {
    const icu::UnicodeString units = ToUnicode(text);
    // The length is passed along because ICU's buffer need not end in a null and the text may
    // contain one.
    return std::u16string(units.getBuffer(), static_cast<std::size_t>(units.length()));
}

std::u32string ToUtf32(std::string_view text) {
    const icu::UnicodeString units = ToUnicode(text);
    std::u32string characters;
    // Steps by whole characters: one beyond U+FFFF takes two UTF-16 units, and a step of one unit
    // would deliver its second half as another character.
    for (int i = 0; i < units.length(); i = units.moveIndex32(i, 1)) {
        characters += static_cast<char32_t>(units.char32At(i));
    }
    return characters;
}

std::string ToUtf8(std::u16string_view text) {
    return FromUnicode(icu::UnicodeString(text.data(), static_cast<int>(text.size())));
}

std::string ToUtf8(std::u32string_view text) {
    icu::UnicodeString units;
    for (const char32_t character : text) units.append(static_cast<UChar32>(character));
    return FromUnicode(units);
}

} // namespace Engine

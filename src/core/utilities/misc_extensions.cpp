/*
 * Wraps a text in a color tag, shortens a text, and reduces a time span to its second within the
 * day.
 */
#include "core/utilities/misc_extensions.h"

namespace Source::MiscExtensions {

std::string SetColorTag(const std::string& s, const std::string& color) {
    return s.empty() ? s : "<color=" + color + ">" + s + "</color>";
}

std::string Truncate(const std::string& s, int maxLength) {
    if (s.empty()) return s;
    if (maxLength < 0) throw ArgumentError("A length cannot be negative");
    // Cutting in UTF-32 keeps a character of several bytes whole; a limit beyond the end keeps the
    // entire text.
    return ToUtf8(ToUtf32(s).substr(0, static_cast<std::size_t>(maxLength)));
}

int GetCurrentDaySeconds(TimeSpan timespan) {
    return timespan.Hours() * 3600 + timespan.Minutes() * 60 + timespan.Seconds();
}

} // namespace Source::MiscExtensions

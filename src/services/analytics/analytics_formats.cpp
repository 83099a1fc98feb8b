/*
 * Turns numbers into texts that do not depend on the device's language, except in DeviceAmount,
 * which swaps in the local decimal separator. The Amount functions share one helper and differ in
 * their digits.
 */
#include "services/analytics/analytics_formats.h"

#include "core/prelude.h"
#include "engine/base/process.h"
#include "engine/platform/application.h"

#include <charconv>

namespace Source::AnalyticsFormats {
namespace {

// More digits would expose binary rounding: 0.1f widened to a double is 0.10000000149, and seven
// digits bring back "0.1".
constexpr int FloatDigits = 7;
constexpr int DoubleDigits = 15;

std::string WithSignificantDigits(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Also catches negative zero, which would otherwise print as "-0".
    if (value == 0) return "0";
    char buffer[32];
    const char* end =
        std::to_chars(buffer, std::end(buffer), value, std::chars_format::general, digits).ptr;
    return ToUpper(std::string_view(buffer, end));
}

} // namespace

std::string Amount(float value) {
    return WithSignificantDigits(static_cast<double>(value), FloatDigits);
}

std::string Amount(double value) { return WithSignificantDigits(value, DoubleDigits); }

std::string DeviceAmount(float value) {
    return Replace(Amount(value), ".", Outside<Application>().DecimalSeparator());
}

std::string Progress(float value) {
    // Texts such as "NaN" have no decimal point for the loop below to start from.
    if (!std::isfinite(value)) return Amount(value);
    std::string text = ToFixed(static_cast<double>(value), 3);
    const std::size_t firstDigit = text.starts_with('-') ? 1 : 0;
    // Works leftwards from the point, so an insertion never moves a place still to be visited:
    // "1234567.500" becomes "1234,567.500", then "1,234,567.500". Starting after the minus sign
    // keeps "-123456.000" from getting a comma behind the sign.
    for (std::size_t end = text.find('.'); end > firstDigit + 3; end -= 3)
        text.insert(end - 3, ",");
    return text;
}

} // namespace Source::AnalyticsFormats

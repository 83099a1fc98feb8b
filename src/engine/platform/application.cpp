/*
 * Writes numbers, prices, percentages and times the way the device's locale does, with ICU
 * supplying the conventions. Separators and sign placements are looked up once for each locale and
 * kept in shared maps, keyed by the locale's name, so a changed `Locale` takes effect at the next
 * call. An empty locale, or a failed lookup, falls back to fixed English-like forms.
 */
#include "engine/platform/application.h"

#include "engine/base/map.h"
#include "engine/base/process.h"
#include "engine/base/text.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <memory>

namespace Engine {

std::string Application::TwoLetterLanguage() const {
    return Locale.empty() ? "iv" : ToLower(Split(Locale, '-').First());
}

SystemLanguage Application::Language() const {
    using enum SystemLanguage;
    const Map<std::string, SystemLanguage> byCode = {
        {"en", English}, {"fr", French}, {"de", German},     {"it", Italian}, {"ja", Japanese},
        {"ko", Korean},  {"pl", Polish}, {"pt", Portuguese}, {"ru", Russian}, {"es", Spanish}};
    // A language outside the table, and the "iv" of an empty locale, come out as `Unknown`.
    return byCode.GetOr(TwoLetterLanguage(), Unknown);
}

namespace {

// The glyph of a narrow no-break space is missing from the game's fonts; a no-break space has one.
std::string WithDrawnSpaces(const icu::UnicodeString& text) {
    // ICU appends its UTF-8 to this string and returns a reference to it, so it has to outlive the
    // replacement.
    std::string utf8;
    return Replace(text.toUTF8String(utf8), "\u202F", "\u00A0");
}

// Looking the symbols up is slow, and every number on the screen asks.
const std::string& Symbol(const std::string& locale,
                          icu::DecimalFormatSymbols::ENumberFormatSymbol symbol,
                          const char* fallback) {
    struct Symbols {
        Map<std::string, std::string> ByLocale;
    };
    // A new entry starts empty, which here means not looked up yet. The symbol's number in the key
    // keeps the decimal and grouping separators of one locale apart.
    std::string& text = Global<Symbols>().ByLocale.GetOrAdd(
        locale + "|" + std::to_string(static_cast<int>(symbol)));
    if (!text.empty()) return text;

    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icu::Locale(locale.c_str()), status);
    // The fallback is stored like a real symbol, so a locale that fails is not looked up again.
    text =
        locale.empty() || U_FAILURE(status) ? fallback : WithDrawnSpaces(symbols.getSymbol(symbol));
    return text;
}

// Where the culture writes a sign beside a number, read from its pattern for currencies
// ("¤#,##0.00", "#,##0.00 ¤", "¤ #,##0.00") or for percentages ("#,##0%", "#,##0 %"): before the
// number or after it, and what stands between them.
struct SignPlacement {
    bool First = true;
    std::string Between;
};

enum class Sign { Currency, Percent };

// Starts from a default, currency before the number or per cent after it with nothing between, and
// changes it only when the locale's pattern can be read. Either result is kept under the sign and
// the locale.
const SignPlacement& PlacementOf(Sign sign, const std::string& locale) {
    struct Placements {
        Map<std::string, SignPlacement> ByLocale;
    };
    Map<std::string, SignPlacement>& known = Global<Placements>().ByLocale;
    const std::string key = (sign == Sign::Currency ? "¤|" : "%|") + locale;
    if (const SignPlacement* placement = known.Find(key)) return *placement;

    SignPlacement placement;
    if (sign == Sign::Percent) placement.First = false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale culture(locale.c_str());
    const std::unique_ptr<icu::NumberFormat> format(
        sign == Sign::Currency ? icu::NumberFormat::createCurrencyInstance(culture, status)
                               : icu::NumberFormat::createPercentInstance(culture, status));
    // Only a `DecimalFormat` has a pattern to read; a null or another kind of format leaves the
    // default.
    const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(format.get());
    if (!locale.empty() && U_SUCCESS(status) && decimal) {
        icu::UnicodeString pattern;
        decimal->toPattern(pattern);
        // After a semicolon comes the pattern for negative numbers, whose signs and digits would
        // upset the search.
        pattern.retainBetween(0,
                              pattern.indexOf(u';') < 0 ? pattern.length() : pattern.indexOf(u';'));
        const int32_t at = pattern.indexOf(sign == Sign::Currency ? u'\u00A4' : u'%');
        // These bounds stand for no digit found: `last` stays -1 until a '#' or '0' is met.
        int32_t first = pattern.length(), last = -1;
        for (int32_t i = 0; i < pattern.length(); ++i) {
            if (pattern[i] != u'#' && pattern[i] != u'0') continue;
            first = std::min(first, i);
            last = i;
        }
        if (at >= 0 && last >= 0) {
            // In "#,##0.00 ¤" the digits run from 0 to 7 and the sign is at 9, so it stands after
            // the number and the blank at 8 lies between.
            placement.First = at < first;
            const icu::UnicodeString between = placement.First
                                                   ? pattern.tempSubStringBetween(at + 1, first)
                                                   : pattern.tempSubStringBetween(last + 1, at);
            // Whatever space the culture sets there, it never parts the sign from its number.
            placement.Between = between.isEmpty() ? "" : "\u00A0";
        }
    }
    known.Add(key, placement);
    return known.At(key);
}

// The bytes of a UTF-8 symbol such as "€" lie outside both ranges, so it counts as a symbol and
// not as letters.
bool IsAsciiLetter(char each) {
    return (each >= 'A' && each <= 'Z') || (each >= 'a' && each <= 'z');
}

} // namespace

std::string Application::DecimalSeparator() const {
    return Symbol(Locale, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, ".");
}

std::string Application::GroupSeparator() const {
    return Symbol(Locale, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, ",");
}

// Each character is replaced once, in a single pass. Where the two separators trade places, as in
// German, "1,234.5" becomes "1.234,5"; replacing one and then the other over the whole text would
// mix them up.
std::string Application::LocalNumber(std::string_view number) const {
    std::string text;
    for (const char each : number) {
        if (each == '.')
            text += DecimalSeparator();
        else if (each == ',')
            text += GroupSeparator();
        else
            text += each;
    }
    return text;
}

std::string Application::LocalPrice(std::string_view number, std::string_view currency) const {
    const std::string amount = LocalNumber(number);
    if (currency.empty()) return amount;
    const SignPlacement& placement = PlacementOf(Sign::Currency, Locale);
    // A code of letters keeps apart from the digits even where a symbol stands close: "USD 9.99".
    const bool spaced = !placement.Between.empty() ||
                        IsAsciiLetter(placement.First ? currency.back() : currency.front());
    const std::string code(currency);
    const std::string space = spaced ? "\u00A0" : "";
    return placement.First ? code + space + amount : amount + space + code;
}

std::string Application::LocalPercent(std::string_view number) const {
    const SignPlacement& placement = PlacementOf(Sign::Percent, Locale);
    const std::string amount = LocalNumber(number);
    return placement.First ? "%" + placement.Between + amount : amount + placement.Between + "%";
}

std::string Application::ShortDateAndTime(DateTime time) const {
    // Without a locale, the short forms of the invariant culture.
    if (Locale.empty()) return time.ToString("MM/dd/yyyy HH:mm");

    const icu::Locale locale(Locale.c_str());
    const std::unique_ptr<icu::DateFormat> date(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    const std::unique_ptr<icu::DateFormat> clock(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    // ICU gives null when it cannot make a format; the invariant form then serves as it does
    // without a locale.
    if (!date || !clock) return time.ToString("MM/dd/yyyy HH:mm");
    // The time is shown as it is given: formatted as UTC, its fields come out unchanged.
    date->setTimeZone(*icu::TimeZone::getGMT());
    clock->setTimeZone(*icu::TimeZone::getGMT());
    const TimeSpan sinceEpoch = time - DateTime::UnixEpoch();
    // ICU counts time in milliseconds since the Unix epoch, so ticks are divided down and any
    // finer part is dropped.
    const auto milliseconds = static_cast<UDate>(sinceEpoch.Ticks / TimeSpan::TicksPerMillisecond);
    icu::UnicodeString text;
    // Both format calls append to `text`, so their order puts the date before the clock time.
    date->format(milliseconds, text);
    text += ' ';
    clock->format(milliseconds, text);
    // A short clock pattern can hold a narrow no-break space, as before "PM", which the fonts
    // cannot draw.
    return WithDrawnSpaces(text);
}

} // namespace Engine

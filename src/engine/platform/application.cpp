#include "engine/platform/application.h"

#include "engine/base/map.h"
#include "engine/base/process.h"
#include "engine/base/text.h"

#include <unicode/dcfmtsym.h>

namespace Engine {

std::string Application::TwoLetterLanguage() const {
    return Locale.empty() ? "iv" : ToLower(Split(Locale, '-').First());
}

SystemLanguage Application::Language() const {
    using enum SystemLanguage;
    const Map<std::string, SystemLanguage> byCode = {
        {"en", English}, {"fr", French}, {"de", German},     {"it", Italian}, {"ja", Japanese},
        {"ko", Korean},  {"pl", Polish}, {"pt", Portuguese}, {"ru", Russian}, {"es", Spanish}};
    return byCode.GetOr(TwoLetterLanguage(), Unknown);
}

std::string Application::DecimalSeparator() const {
    // Looking the symbols up is slow, and every number on the screen asks.
    struct Separators {
        Map<std::string, std::string> ByLocale;
    };
    std::string& separator = Global<Separators>().ByLocale.GetOrAdd(Locale);
    if (!separator.empty()) return separator;

    using Symbols = icu::DecimalFormatSymbols;
    UErrorCode status = U_ZERO_ERROR;
    const Symbols symbols(icu::Locale(Locale.c_str()), status);
    if (U_FAILURE(status)) return separator = ".";
    return symbols.getSymbol(Symbols::kDecimalSeparatorSymbol).toUTF8String(separator);
}

} // namespace Engine

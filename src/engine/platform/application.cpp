#include "engine/platform/application.h"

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
    if (_separatorLocale == Locale) return _separator;
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icu::Locale(Locale.c_str()), status);
    _separatorLocale = Locale;
    _separator.clear();
    if (U_FAILURE(status)) return _separator = ".";
    return symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol)
        .toUTF8String(_separator);
}

} // namespace Engine

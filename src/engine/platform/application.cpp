#include "engine/platform/application.h"

#include "engine/base/text.h"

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

} // namespace Engine

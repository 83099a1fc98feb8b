/*
 * Holds one shared choice of font metrics and fallback family, which the setters replace and the
 * typesetter reads through Advance.
 */
#include "engine/widgets/text/fonts.h"

#include "engine/base/process.h"

namespace Engine::Fonts {

namespace {

constexpr float EvenAdvance = 0.5f;

struct FontChoice {
    std::shared_ptr<IFontMetrics> Metrics;
    std::string FallbackFamily;
};

} // namespace

void Use(std::shared_ptr<IFontMetrics> metrics) {
    Global<FontChoice>().Metrics = std::move(metrics);
}

float Advance(char32_t character, bool isBold, Script around) {
    IFontMetrics* metrics = Global<FontChoice>().Metrics.get();
    // With no metrics set, or after Use was given null, a character at size 40 is 20 wide.
    return metrics ? metrics->Advance(character, isBold, around) : EvenAdvance;
}

const std::string& FallbackFamily() { return Global<FontChoice>().FallbackFamily; }

void SetFallbackFamily(std::string family) {
    Global<FontChoice>().FallbackFamily = std::move(family);
}

} // namespace Engine::Fonts

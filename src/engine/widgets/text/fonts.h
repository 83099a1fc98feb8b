// How wide characters are. The host supplies real fonts; until it does, every letter is equally
// wide, which is what tests of layout want.
#pragma once

#include <memory>
#include <string>

namespace Engine {

class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;
    // As a fraction of the font size.
    virtual float Advance(char32_t character, bool isBold) = 0;
};

namespace Fonts {

void Use(std::shared_ptr<IFontMetrics> metrics);
float Advance(char32_t character, bool isBold);

// The font that is tried next for a character that the game's own lacks. A character keeps the
// font in which it was first found.
const std::string& FallbackFamily();
void SetFallbackFamily(std::string family);

} // namespace Fonts

} // namespace Engine

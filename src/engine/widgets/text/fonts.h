// How wide characters are. The host supplies real fonts; until it does, every letter is equally
// wide, which is what tests of layout want.
#pragma once

#include "engine/widgets/text/script.h"

#include <memory>
#include <string>

namespace Engine {

class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;
    // As a fraction of the font size, in the font of `around` where the character is one that the
    // scripts share.
    virtual float Advance(char32_t character, bool isBold, Script around) = 0;
};

namespace Fonts {

void Use(std::shared_ptr<IFontMetrics> metrics);
float Advance(char32_t character, bool isBold, Script around = Script::Latin);

// The font that is tried next for a character that the game's own lacks. A character keeps the
// font in which it was first found.
const std::string& FallbackFamily();
void SetFallbackFamily(std::string family);

} // namespace Fonts

} // namespace Engine

// The installed fonts, found through fontconfig. A character comes from the first of the game's
// fonts that has it, and failing that from any other on the system. One thread at a time uses the
// fonts; the others wait.
#pragma once

#include "engine/drawing/raster_device.h"
#include "engine/widgets/text/fonts.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace Engine {
class Process;
}

namespace Host {

class FontLibrary final : public Engine::IFontMetrics {
public:
    FontLibrary();
    ~FontLibrary() override;

    float Advance(char32_t character, bool isBold) override;
    bool IsEmoji(char32_t character);
    Engine::GlyphBitmap RenderGlyph(const Engine::GlyphShape& glyph);
    Engine::Bitmap RenderEmoji(const std::string& emoji, int side);

private:
    class Face;
    class Finder;

    struct Character {
        Face* Source = nullptr;
        float Advance = 0;
        bool IsEmoji = false;
    };

    const Character& Lookup(char32_t character, bool isBold);
    Face* FaceWith(char32_t character, bool isBold);
    // Takes a fontconfig pattern. Null when no font can be opened.
    Face* Match(const std::string& pattern);

    std::mutex _mutex;
    std::unique_ptr<Finder> _finder;
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> _faces;
    std::map<std::string, Face*> _matches;
    std::unordered_map<char32_t, Character> _characters[2];
};

// Has the process measure text with the real fonts. No font is opened before a text needs it.
void InstallFonts(Engine::Process& process);

} // namespace Host

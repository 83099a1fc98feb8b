// The installed fonts, found through fontconfig. A character comes from the first of the game's
// fonts that has it, and failing that from any other on the system. Any thread may render; each
// that does so at the same time as another has faces of its own.
#pragma once

#include "engine/drawing/raster_device.h"
#include "engine/widgets/text/fonts.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Engine {
class Process;
}

namespace Host {

class FontLibrary final : public Engine::IFontMetrics {
public:
    FontLibrary();
    ~FontLibrary() override;

    float Advance(char32_t character, bool isBold, Engine::Script around) override;
    bool IsEmoji(char32_t character);
    // The family of the font that draws the character in text of the script `around`; empty when
    // none has it.
    std::string FamilyOf(char32_t character, bool isBold,
                         Engine::Script around = Engine::Script::Latin);
    Engine::GlyphBitmap RenderGlyph(const Engine::GlyphShape& glyph);
    Engine::Bitmap RenderEmoji(const std::string& emoji, int side);

private:
    class Face;
    class Finder;
    // A font file, and the face's number within it.
    using Location = std::pair<std::string, int>;
    using Faces = std::map<Location, std::unique_ptr<Face>>;

    struct Character {
        Face* Source = nullptr;
        float Advance = 0;
        bool IsEmoji = false;
    };

    // Lends `work` a set of faces that no other thread uses meanwhile.
    template <class Work> auto WithFacesOfItsOwn(Work work);
    // The same face as `source`, among `faces`; null when it cannot be opened. Without the lock,
    // so that a thread opening a face for its glyphs keeps none from measuring text meanwhile.
    Face* RenderingFace(Faces& faces, const Face* source);

    // Those below need the lock.
    const Character& Lookup(char32_t character, bool isBold, Engine::Script around);
    Character Measured(Face* face, char32_t character);
    Face* FaceWith(char32_t character, bool isBold);
    // Takes a fontconfig pattern. Null when no font can be opened.
    Face* Match(const std::string& pattern);

    // Faces are opened one at a time: the font library underneath shares its state among them.
    std::mutex _openingMutex;
    // Guards what follows, but for the spare faces.
    std::mutex _mutex;
    std::unique_ptr<Finder> _finder;
    // For choosing and measuring.
    Faces _faces;
    // The sets of faces that no thread has borrowed, lent and given back under a lock of their
    // own, which a glyph takes twice, so that rendering keeps none from measuring text. After the
    // finder, so that they close before it.
    std::mutex _spareMutex;
    std::vector<std::unique_ptr<Faces>> _spareFaces;
    std::map<std::string, Face*> _matches;
    std::unordered_map<char32_t, Character> _characters[2][Engine::ScriptCount];
};

// Has the process measure text with the real fonts. No font is opened before a text needs it.
void InstallFonts(Engine::Process& process);

} // namespace Host

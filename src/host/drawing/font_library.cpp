/*
 * Finds a font for each character, measures it and renders glyphs and emoji, with fontconfig
 * locating the files and SDL_ttf drawing. Lookups share one set of faces and their caches under
 * `_mutex`. Rendering asks a lookup only which face to use, then opens the same file in a set of
 * faces lent to that one call, so that several threads can render at once without changing each
 * other's font size. Opening a face, in either kind of set, goes through `_openingMutex`.
 */
#include "host/drawing/font_library.h"

#include "engine/base/log.h"
#include "engine/base/process.h"
#include "host/drawing/sdl_surface.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <sstream>
#include <utility>

namespace Host {

using Engine::Bitmap;
using Engine::Pixel;

namespace {

constexpr const char* RegularFont = "Comfortaa:regular";
constexpr const char* BoldFont = "Comfortaa:bold";
constexpr const char* EmojiFont = "Noto Color Emoji";
constexpr const char* EastAsianFont = "WenQuanYi Micro Hei";
// The main font's Cyrillic draws д like a Latin g at the small sizes, so its Cyrillic letters
// come from a face whose forms cannot be mistaken, while Latin keeps the main font.
constexpr const char* CyrillicFont = "PT Sans:regular";
constexpr const char* CyrillicBoldFont = "PT Sans:bold";

bool IsCyrillic(char32_t character) {
    return Engine::ScriptOf(character) == Engine::Script::Cyrillic;
}

// The font whose letters a character that the scripts share stands beside.
std::string FontAround(Engine::Script around, bool isBold) {
    switch (around) {
    case Engine::Script::Cyrillic: return isBold ? CyrillicBoldFont : CyrillicFont;
    case Engine::Script::EastAsian: {
        const std::string& fallback = Engine::Fonts::FallbackFamily();
        return fallback.empty() ? EastAsianFont : fallback;
    }
    case Engine::Script::Latin: break;
    }
    return isBold ? BoldFont : RegularFont;
}

// Large, so that advances in whole pixels are exact enough for any size.
constexpr int MeasuringSize = 1000;
// Advances are shares of the font size: at size 20 an emoji takes 25 and a missing character 10.
constexpr float EmojiAdvance = 1.25f;
constexpr float MissingAdvance = 0.5f;
constexpr SDL_Color OpaqueWhite{255, 255, 255, 255};

template <auto Free> using Deleter = decltype([](auto* pointer) { Free(pointer); });

// In the middle of a larger bitmap whose other pixels are `fill`.
Bitmap Framed(const Bitmap& bitmap, int width, int height, Pixel fill) {
    // The frame must be at least as large as the bitmap. An odd difference leaves the extra pixel
    // at the right or bottom: 5 pixels in 8 get 1 before them and 2 after.
    Bitmap frame(width, height, fill);
    for (int y = 0; y < bitmap.Height; ++y) {
        std::copy_n(bitmap.Row(y), bitmap.Width,
                    frame.Row(y + (height - bitmap.Height) / 2) + (width - bitmap.Width) / 2);
    }
    return frame;
}

// Colour glyphs come multiplied by their alpha, which is right for resizing but not for drawing.
void DivideByAlpha(Bitmap& bitmap) {
    for (Pixel& pixel : bitmap.Pixels) {
        // A level of 100 at alpha 128 becomes 199. The cap keeps a level above its alpha from
        // overflowing the byte, and a fully transparent pixel, which has no colour to recover,
        // turns mid-grey.
        for (std::uint8_t* level : {&pixel.r, &pixel.g, &pixel.b}) {
            *level = static_cast<std::uint8_t>(pixel.a > 0 ? std::min(*level * 255 / pixel.a, 255)
                                                           : 128);
        }
    }
}

} // namespace

// Holds fontconfig's configuration and keeps SDL_ttf started, so one must exist before a face is
// opened.
class FontLibrary::Finder {
public:
    Finder() : _config(FcInitLoadConfigAndFonts()) { TTF_Init(); }
    ~Finder() { TTF_Quit(); }

    // The file, and the face's number within it.
    std::pair<std::string, int> Locate(const std::string& name) const {
        using Pattern = std::unique_ptr<FcPattern, Deleter<FcPatternDestroy>>;
        const Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
        if (!_config || !wanted) return {};
        // Fontconfig expects both substitutions before a match: they apply the user's rules and
        // fill in what the pattern leaves open.
        FcConfigSubstitute(_config.get(), wanted.get(), FcMatchPattern);
        FcDefaultSubstitute(wanted.get());

        FcResult result;
        const Pattern found(FcFontMatch(_config.get(), wanted.get(), &result));
        FcChar8* file = nullptr;
        int index = 0;
        // Without a file the result is an empty path, which later fails to open and so counts as
        // no font.
        if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch)
            return {};
        FcPatternGetInteger(found.get(), FC_INDEX, 0, &index);
        return {reinterpret_cast<const char*>(file), index};
    }

private:
    std::unique_ptr<FcConfig, Deleter<FcConfigDestroy>> _config;
};

// One font file, opened at the measuring size. A file that fails to open still gives a `Face`,
// which remembers the failure; check `IsOpen` before calling anything but `Where`.
class FontLibrary::Face {
public:
    explicit Face(Location location)
        : _location(std::move(location)),
          _font(TTF_OpenFontIndex(_location.first.c_str(), MeasuringSize, _location.second)) {
        // Hinting would fit advances to whole pixels at one size, and they could no longer be
        // scaled to others.
        if (_font) TTF_SetFontHinting(_font.get(), TTF_HINTING_NONE);
    }

    const Location& Where() const { return _location; }
    bool IsOpen() const { return _font != nullptr; }
    std::string Family() const {
        const char* family = TTF_FontFaceFamilyName(_font.get());
        return family ? family : "";
    }
    bool Has(char32_t character) const {
        return TTF_GlyphIsProvided32(_font.get(), character) != 0;
    }

    // Changing either setting empties the font's cache of glyphs.
    TTF_Font* At(int size, int outline = 0) {
        if (std::exchange(_size, size) != size) TTF_SetFontSize(_font.get(), size);
        if (std::exchange(_outline, outline) != outline) TTF_SetFontOutline(_font.get(), outline);
        return _font.get();
    }

private:
    Location _location;
    std::unique_ptr<TTF_Font, Deleter<TTF_CloseFont>> _font;
    int _size = MeasuringSize;
    int _outline = 0;
};

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() = default;

// Lends `work` a set of faces that no other thread holds meanwhile. A new set is made only when
// none is spare, so there are as many as ever rendered at the same time, and their opened fonts
// are used again.
template <class Work> auto FontLibrary::WithFacesOfItsOwn(Work work) {
    std::unique_ptr<Faces> faces;
    {
        const std::scoped_lock lock(_spareMutex);
        if (_spareFaces.empty()) _spareFaces.push_back(std::make_unique<Faces>());
        faces = std::move(_spareFaces.back());
        _spareFaces.pop_back();
    }
    // Its destructor returns the set even if `work` throws. It is declared after `faces` and so
    // destroyed before it, while the set is still there to move.
    struct GiveBack {
        ~GiveBack() {
            const std::scoped_lock lock(Library._spareMutex);
            Library._spareFaces.push_back(std::move(Lent));
        }
        FontLibrary& Library;
        std::unique_ptr<Faces>& Lent;
    } giveBack{*this, faces};
    return work(*faces);
}

float FontLibrary::Advance(char32_t character, bool isBold, Engine::Script around) {
    const std::scoped_lock lock(_mutex);
    return Lookup(character, isBold, around).Advance;
}

bool FontLibrary::IsEmoji(char32_t character) {
    const std::scoped_lock lock(_mutex);
    return Lookup(character, false, Engine::Script::Latin).IsEmoji;
}

std::string FontLibrary::FamilyOf(char32_t character, bool isBold, Engine::Script around) {
    const std::scoped_lock lock(_mutex);
    const Face* face = Lookup(character, isBold, around).Source;
    return face ? face->Family() : "";
}

Engine::GlyphBitmap FontLibrary::RenderGlyph(const Engine::GlyphShape& glyph) {
    return WithFacesOfItsOwn([&](Faces& faces) -> Engine::GlyphBitmap {
        const Face* source = nullptr;
        {
            const std::scoped_lock lock(_mutex);
            // `source` belongs to the shared set, so its font is not touched once the lock is
            // gone; only its location is read, to find the lent counterpart.
            source = Lookup(glyph.Code, glyph.IsBold, glyph.Around).Source;
        }
        Face* face = RenderingFace(faces, source);
        if (!face) return {};
        int left = 0, top = 0;
        // Measured without the outline, which the margin below accounts for.
        TTF_GlyphMetrics32(face->At(glyph.Size), glyph.Code, &left, nullptr, nullptr, &top,
                           nullptr);
        const int ascent = TTF_FontAscent(face->At(glyph.Size));
        const Bitmap ink = ToBitmap(Surface(TTF_RenderGlyph32_Blended(
            face->At(glyph.Size, glyph.Outline), glyph.Code, OpaqueWhite)));
        // A space, for one, may leave nothing to draw.
        if (ink.IsEmpty()) return {};

        // The outline and the one transparent pixel that `Framed` adds on each side. With an
        // outline of 2 the margin is 3: a left bearing of -1 gives -4, and an ascent of 30 with a
        // top of 32 gives 35.
        const int margin = glyph.Outline + 1;
        return {Framed(ink, ink.Width + 2, ink.Height + 2, {255, 255, 255, 0}),
                {static_cast<float>(std::min(left, 0) - margin),
                 static_cast<float>(std::max(ascent, top) + margin)}};
    });
}

Bitmap FontLibrary::RenderEmoji(const std::string& emoji, int side) {
    Surface surface = WithFacesOfItsOwn([&](Faces& faces) {
        const Face* source = nullptr;
        {
            const std::scoped_lock lock(_mutex);
            source = Match(EmojiFont);
        }
        Face* face = RenderingFace(faces, source);
        return Surface(
            face ? TTF_RenderUTF8_Blended(face->At(MeasuringSize), emoji.c_str(), OpaqueWhite)
                 : nullptr);
    });
    if (!surface) return {};
    // The longer side fills the square and the other keeps the proportion, at least one pixel:
    // 1200 by 900 at a side of 64 becomes 64 by 48.
    const int longer = std::max(surface->w, surface->h);
    const int width = std::max(surface->w * side / longer, 1);
    const int height = std::max(surface->h * side / longer, 1);
    Bitmap bitmap = Framed(ToBitmap(Resized(std::move(surface), width, height)), side, side, {});
    // Only after the resizing, which has to blend levels still multiplied by their alpha.
    DivideByAlpha(bitmap);
    return bitmap;
}

// The lent set's own face for the same file, opened at first use. A failed opening stays in the
// set as a closed face, so it is not tried again there.
FontLibrary::Face* FontLibrary::RenderingFace(Faces& faces, const Face* source) {
    if (!source) return nullptr;
    std::unique_ptr<Face>& face = faces[source->Where()];
    if (!face) {
        // The lent sets differ between threads, but SDL_ttf opens all fonts through one FreeType
        // library, so openings take turns.
        const std::scoped_lock lock(_openingMutex);
        face = std::make_unique<Face>(source->Where());
    }
    return face->IsOpen() ? face.get() : nullptr;
}

// Call with `_mutex` held. Each combination of character, weight and surrounding script is worked
// out once, and the answer is kept even when no font was found.
const FontLibrary::Character& FontLibrary::Lookup(char32_t character, bool isBold,
                                                  Engine::Script around) {
    const auto [entry, isNew] =
        _characters[isBold][static_cast<int>(around)].try_emplace(character);
    if (!isNew) return entry->second;

    // A shared character is drawn as in Latin text, unless the font of the text around it has it.
    if (around != Engine::Script::Latin) {
        // This call fills the Latin table, not the one `entry` points into, and it goes no deeper,
        // since it asks for Latin itself.
        const Character alone = Lookup(character, isBold, Engine::Script::Latin);
        // A character with a script of its own, or an emoji, looks the same whatever stands around
        // it.
        if (Engine::ScriptOf(character) != Engine::Script::Latin || alone.IsEmoji)
            return entry->second = alone;
        Face* face = Match(FontAround(around, isBold));
        return entry->second = face && face->Has(character) ? Measured(face, character) : alone;
    }

    Face* face = FaceWith(character, isBold);
    if (!face) return entry->second = {.Advance = MissingAdvance};
    // Comparing pointers works because `Match` gives one face per file. If the main and emoji
    // patterns lead to the same file, its characters count as ordinary ones.
    if (face != Match(isBold ? BoldFont : RegularFont) && face == Match(EmojiFont)) {
        return entry->second = {face, EmojiAdvance, true};
    }
    return entry->second = Measured(face, character);
}

FontLibrary::Character FontLibrary::Measured(Face* face, char32_t character) {
    int advance = 0;
    TTF_GlyphMetrics32(face->At(MeasuringSize), character, nullptr, nullptr, nullptr, nullptr,
                       &advance);
    // An advance of 600 at the measuring size of 1000 is stored as 0.6.
    return {face, static_cast<float>(advance) / MeasuringSize};
}

// Tries the Cyrillic font for Cyrillic letters, then the main font, the emoji font and the East
// Asian fallback, and at last whatever fontconfig suggests. The main font is the final answer even
// without the character, and null if it could not be opened.
FontLibrary::Face* FontLibrary::FaceWith(char32_t character, bool isBold) {
    const char* mainFont = isBold ? BoldFont : RegularFont;
    // Spaces and control characters need no search.
    if (character <= U' ') return Match(mainFont);
    if (IsCyrillic(character)) {
        Face* face = Match(isBold ? CyrillicBoldFont : CyrillicFont);
        if (face && face->Has(character)) return face;
    }
    const std::string& fallback = Engine::Fonts::FallbackFamily();
    for (const char* name :
         {mainFont, EmojiFont, fallback.empty() ? EastAsianFont : fallback.c_str()}) {
        if (Face* face = Match(name); face && face->Has(character)) return face;
    }
    std::ostringstream anyFont;
    // Fontconfig reads the code in hexadecimal: U+0E01 asks for ":charset=e01".
    anyFont << ":charset=" << std::hex << static_cast<unsigned>(character);
    Face* face = Match(anyFont.str());
    // Fontconfig answers with the nearest font even if it lacks the character, hence the check.
    return face && face->Has(character) ? face : Match(mainFont);
}

// Remembers results by pattern, null included, so a font that cannot be opened is logged once for
// each pattern. Faces are kept by location, so patterns that lead to the same file share one.
FontLibrary::Face* FontLibrary::Match(const std::string& pattern) {
    const auto [match, isNew] = _matches.try_emplace(pattern);
    if (!isNew) return match->second;

    // Made before the first face, as it starts SDL_ttf. Rendering depends on this too: its source
    // faces come from here.
    if (!_finder) _finder = std::make_unique<Finder>();
    const auto location = _finder->Locate(pattern);
    std::unique_ptr<Face>& face = _faces[location];
    if (!face) {
        const std::scoped_lock lock(_openingMutex);
        face = std::make_unique<Face>(location);
    }
    if (!face->IsOpen()) Engine::Log::Warning("No font could be opened for " + pattern);
    return match->second = face->IsOpen() ? face.get() : nullptr;
}

// The process and the engine's fonts share one library, and with it the same caches.
void InstallFonts(Engine::Process& process) {
    const auto library = std::make_shared<FontLibrary>();
    process.Provide<FontLibrary>(library);
    Engine::Fonts::Use(library);
}

} // namespace Host

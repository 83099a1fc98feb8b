// Rasterises sprites, glyphs and boxes when they are first needed at a size, and packs them into
// shared textures. While it gathers, what is missing comes back empty and is only noted; the
// pictures noted are then rasterised side by side, and found ready when they are asked for again.
#pragma once

#include "engine/data/media.h"
#include "engine/drawing/raster_device.h"
#include "engine/drawing/sprite_shape.h"

#include <array>
#include <map>
#include <set>
#include <unordered_map>

namespace Engine {

struct Patch {
    explicit operator bool() const { return Texture >= 0; }
    bool operator==(const Patch&) const = default;

    int Texture = -1;
    // `y` is the top edge.
    Rect Uv;
    // What it covers: of a sprite in its units from its upper left corner, of a glyph in pixels
    // from the start of the baseline; y is up.
    Rect Area;
};

class Atlas {
public:
    struct Art {
        struct Raster {
            int Step;
            bool IsGrey;
            Patch Pixels;
        };

        SpriteShape Shape;
        bool IsEmoji = false;
        std::string Source;
        std::vector<Raster> Rasters;
    };

    // `Steady` spreads the work of a zoom over several frames, showing the old sizes meanwhile.
    enum class Pace { Steady, AllAtOnce };

    Atlas(IRasterDevice& device, Pace pace);

    // May let go of every patch, when the textures have grown too large.
    void BeginFrame();
    // How many pixels the frame has rasterised or stored so far.
    std::int64_t StoredThisFrame() const { return _storedThisFrame; }
    void Clear();

    void BeginGathering() { _isGathering = true; }
    // Rasterises what was missed since `BeginGathering`, on several threads. False when nothing
    // was missed, so that all that was asked for came back whole.
    bool RasteriseGathered();

    // Null, with a warning the first time, for a sprite that does not exist.
    Art* Find(const Sprite& sprite);
    // With at least `density` pixels to a unit.
    Patch SpritePatch(Art& art, float density, bool isGrey = false);
    Patch GlyphPatch(const GlyphShape& glyph);
    Patch BoxPatch(const BoxShape& box);
    bool IsEmoji(char32_t code);
    // Changes whenever a lookup may give another patch than before: at each picture stored, at a
    // clear, and whenever one gave less than was asked for (nothing while gathering, or another
    // size while the frame has stored enough). Never the same for two atlases.
    std::uint64_t Version() const { return std::uint64_t{_number} << 40 | _changes; }

private:
    struct Shelf {
        int Texture;
        Vec2Int Free;
        int Height;
    };

    // A sprite's pixels at a size step.
    struct SpriteRaster {
        const Art* Picture;
        int Step;
        bool IsGrey;

        auto operator<=>(const SpriteRaster&) const = default;
    };
    using BoxKey = std::array<int, 3>;

    Bitmap Render(const SpriteRaster& raster) const;
    Patch Rasterise(const Art& art, int step, bool isGrey);
    Patch Store(const Bitmap& bitmap);
    Shelf& ShelfFor(Vec2Int size);
    int CreateTexture(Vec2Int size);

    IRasterDevice& _device;
    Pace _pace;
    // Never the same for two atlases in one run, and never 0.
    std::uint32_t _number;
    std::uint64_t _changes = 0;
    std::unordered_map<std::string, std::optional<Art>> _art;
    std::unordered_map<std::uint64_t, Patch> _glyphs;
    // The glyphs looked up last, in front of `_glyphs`, which a text asks for again each frame.
    struct RecentGlyph {
        bool IsKnown = false;
        std::uint64_t Key = 0;
        Patch Found;
    };
    std::array<RecentGlyph, 256> _recentGlyphs;
    // What the device said of the first characters, which it never changes; -1 where not asked.
    std::array<std::int8_t, 0x500> _isEmoji;
    std::map<BoxKey, Patch> _boxes;
    std::vector<Shelf> _shelves;

    // What was missed while gathering, and what has been rasterised and not yet stored.
    bool _isGathering = false;
    std::map<SpriteRaster, std::optional<Bitmap>> _readySprites;
    std::set<SpriteRaster> _wantedSprites;
    std::unordered_map<std::uint64_t, std::pair<GlyphShape, std::optional<GlyphBitmap>>>
        _readyGlyphs;
    std::map<BoxKey, std::optional<Bitmap>> _readyBoxes;

    // All in pixels.
    std::int64_t _held = 0;
    std::int64_t _heldForOneFrame = 0;
    std::int64_t _storedThisFrame = 0;
};

} // namespace Engine

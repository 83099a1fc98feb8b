// Rasterises sprites, glyphs and boxes when they are first needed at a size, and packs them into
// shared textures. While it gathers, what is missing comes back empty and is only noted; the
// pictures noted are then rasterised side by side, and found ready when they are asked for again.
// Pictures wanted before they show can be rasterised later, on a thread of their own, while the
// frames go on.
#pragma once

#include "engine/async/threads.h"
#include "engine/data/media.h"
#include "engine/drawing/raster_device.h"
#include "engine/drawing/sprite_shape.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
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
        // How far the picture reaches from its pivot at most, in the units of its SVG, however it
        // is rolled.
        float Reach = 0;
        bool IsEmoji = false;
        std::string Source;
        std::vector<Raster> Rasters;
    };

    // `Steady` spreads the work of a zoom over several frames, showing the old sizes meanwhile.
    enum class Pace { Steady, AllAtOnce };

    Atlas(IRasterDevice& device, Pace pace);
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;
    ~Atlas();

    // May let go of every patch, when the textures have grown too large.
    void BeginFrame();
    // How many pixels the frame has rasterised or stored so far.
    std::int64_t StoredThisFrame() const { return _storedThisFrame; }
    void Clear();

    void BeginGathering() { _isGathering = true; }
    // Rasterises what was missed since `BeginGathering`, on several threads, none of which it waits
    // for (see `MadeInParallel`). False when nothing was missed, so that all that was asked for
    // came back whole.
    bool RasteriseGathered();

    // Until `RasteriseLater`, what is missing comes back empty and is noted for the background
    // thread; nothing that a frame looks up changes meanwhile. A frame that then wants a picture
    // noted takes it once done, and otherwise rasterises it itself, whether or not that thread
    // has begun it. What is noted beyond `LaterPixelLimit` is left for the frame
    // that shows it.
    void BeginGatheringLater() { _isGatheringLater = true; }
    void RasteriseLater();
    // Pictures rasterised in the background, or waiting to be, and not yet taken by a frame.
    int LaterCount() const;
    // Returns once the background thread has done all it was given.
    void WaitForLater() { _laterWorker.WaitUntilIdle(); }
    static constexpr std::int64_t LaterPixelLimit = 8'000'000;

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
    // Changes only when a patch once given may no longer be given: at a clear, which lets go of
    // every picture. Storing a picture moves none of the others, so a lookup during which
    // `Version` stayed the same gives that patch again for as long as this stays.
    std::uint64_t Generation() const { return std::uint64_t{_number} << 40 | _clears; }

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

    // A picture rasterised by the background thread: `Queued` until that thread or a frame takes
    // it.
    template <class Picture> struct Later {
        enum : int { Queued, Running, Done, Taken };
        std::atomic<int> State = Queued;
        std::int64_t Pixels = 0;
        std::optional<Picture> Result;
    };
    template <class Picture> using LaterJob = std::shared_ptr<Later<Picture>>;
    template <class Picture, class Key, class Make>
    void NoteLater(std::map<Key, LaterJob<Picture>>& later, const Key& key, std::int64_t pixels,
                   Make make);
    template <class Picture, class Key>
    std::optional<Picture> TakeLater(std::map<Key, LaterJob<Picture>>& later, const Key& key);
    void DropLater();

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
    std::uint64_t _clears = 0;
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

    // What the background thread rasterises, or has.
    bool _isGatheringLater = false;
    std::map<SpriteRaster, LaterJob<Bitmap>> _laterSprites;
    std::map<std::uint64_t, LaterJob<GlyphBitmap>> _laterGlyphs;
    std::map<BoxKey, LaterJob<Bitmap>> _laterBoxes;
    std::vector<std::function<void()>> _laterJobs;
    std::int64_t _laterPixels = 0;
    // Held by the background thread while it starts a picture, and by a frame while it takes them.
    std::mutex _laterStarting;
    // Whether helpers have made pictures of this atlas that a frame did not wait for.
    bool _hasMadeBesideHelpers = false;
    // Last, so that it ends first.
    Worker _laterWorker;

    // All in pixels.
    std::int64_t _held = 0;
    std::int64_t _heldForOneFrame = 0;
    std::int64_t _storedThisFrame = 0;
};

} // namespace Engine

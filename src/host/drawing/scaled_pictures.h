// Scaled copies of pictures, kept for the software renderer, which scales a picture anew each time
// it draws it.
#pragma once

#include "engine/drawing/draw_damage.h"
#include "host/drawing/changed_texels.h"
#include "host/drawing/opaque_texels.h"
#include "host/drawing/plain_blits.h"
#include "host/drawing/triangle_pictures.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;

namespace Host {

class ScaledPictures {
public:
    // Scaled copies that have not been drawn for this many paints are let go.
    static constexpr int Lifetime = 120;
    // Larger scaled copies would take too much memory; the renderer scales such pictures itself.
    static constexpr std::int64_t LargestPixels = 8 << 20;

    struct Key {
        int Texture, X, Y, Width, Height, ToWidth, ToHeight;
        // SDL's flip: 1 across, 2 upside down.
        int Flip;
        bool operator==(const Key&) const = default;
    };
    struct Scaled {
        SDL_Texture* Texture;
        int LastUse;
        // The largest rectangle of its pixels that are all opaque.
        Engine::PixelRect Opaque;
        // The one pixel that all of its pixels are, when they are read back and alike.
        std::optional<Engine::Pixel> Uniform;
        // Its pixels as one tinted copy makes them before it blends (`TintedBlit::Prepare`), kept
        // once a second paint copies it so: the blit's identity and the last paint that did.
        std::uint64_t TintedBy = 0;
        int TintedIn = -1;
        std::vector<std::uint32_t> Tinted;
        // Whether it was scaled again after a copy of it had been let go: kept as long as a small
        // one.
        bool ComesBack = false;
    };

    // `opaque` tells which texels of the textures that pictures are scaled from are opaque.
    ScaledPictures(SDL_Renderer* renderer, bool isSoftware, const OpaqueTexels& opaque)
        : _renderer(renderer), _isSoftware(isSoftware), _opaque(opaque) {}
    ScaledPictures(const ScaledPictures&) = delete;
    ~ScaledPictures() { Clear(); }

    // The picture of the key, scaled from `source` when it is not kept, and marked used in the
    // paint numbered `paint`; null when it cannot be made. `found` is where the same shape found
    // it before, and is told where it is found now.
    const Scaled* Find(const Key& key, SDL_Texture* source, int paint,
                       TrianglePictures::Recall& found);
    // Of the picture of the key, found in this paint, its pixels prepared by `blit`, `Width`
    // apart, when an earlier paint copied it with the same blit; null when not, or when its pixels
    // cannot be read. One tint is kept of each picture: another lets it go.
    const std::uint32_t* TintedBy(const Key& key, TrianglePictures::Recall& found,
                                  const TintedBlit& blit, int paint);
    // The scaled copy when it is kept, without making it or counting it as shown.
    const Scaled* Peek(const Key& key, TrianglePictures::Recall& found) const;
    // The pictures scaled from these texels are let go before the next paint looks for any
    // (`ForgetChangedTexels`), and scaled again from the new ones.
    void TexelsChanged(int texture, const Engine::PixelRect& texels) {
        _changed.Add(texture, texels);
    }
    void ForgetChangedTexels();
    // After the paint numbered `paint` of an output of so many pixels: lets go of the pictures
    // not used lately, or of all not used in it when too many are kept.
    void DropUnused(int paint, std::int64_t outputPixels);
    void Clear();
    // Changes whenever scaled pictures are let go.
    std::uint32_t Era() const { return _era; }
    // Counts the pictures scaled.
    std::uint32_t Made() const { return _made; }

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    using Entry = std::pair<const Key, Scaled>;
    // A key looked for lately, and what was found: the entry, which holds while no picture has
    // been let go since (`_era`), or none, which holds while no picture has been made since
    // either (`_made`). The world's copies that may hide what lies under them ask for their
    // pictures in every paint, many of them read anew, and some of those pictures never made:
    // each such question was a search of the kept pictures through memory gone cold since the
    // paint before.
    struct Recent {
        Key Looked{};
        const Entry* Found = nullptr;
        std::uint32_t Era = 0, Made = 0;
    };
    static constexpr std::size_t RecentCount = 256;

    // The kept entry of the key, or null.
    const Entry* Lookup(const Key& key) const;
    SDL_Texture* Readable(SDL_Texture* scaled, Engine::Vec2Int size);

    SDL_Renderer* _renderer;
    bool _isSoftware;
    const OpaqueTexels& _opaque;
    std::unordered_map<Key, Scaled, KeyHash> _scaled;
    std::int64_t _bytes = 0;
    // Counts the times that scaled pictures were let go, which a shape's `Recall` misses.
    std::uint32_t _era = 1;
    // Counts the pictures made.
    std::uint32_t _made = 0;
    mutable std::array<Recent, RecentCount> _recent{};
    // The keys of the pictures let go since the last clearing, of those not kept as long as small
    // ones. A bubble of the inn that pops up every few seconds shows the same large pictures
    // again, each of which was scaled, read back and gone through anew each time; a window's
    // opening shows hundreds once.
    std::unordered_set<Key, KeyHash> _letGo;
    static constexpr std::size_t MostLetGo = 4096;
    ChangedTexels _changed;
};

} // namespace Host

// Keeps, for each tile of the output, the pixels that the still shapes at the bottom of it left, so
// that a tile painted again under a moving thing starts from them instead of from the ground.
#pragma once

#include "engine/drawing/draw_damage.h"
#include "host/drawing/shape_reading.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct SDL_Surface;

namespace Host {

// Where a guest walks, most of what is painted again under it is the ground and the buildings,
// which did not change: four to six layers of copies and triangles for every pixel. A shape is
// still when the last list read had it too, the same in every way that its pixels depend on, at the
// same place. Of a tile painted again, the still shapes that come before its first moving one are
// painted once; their pixels are kept, signed by those shapes in order, and the next time the tile
// is painted with the same shapes under its first moving one, they are copied back and only the
// rest is painted over them; so they are too when those shapes are only the first of its still
// ones, and the others are painted over them as well. Each pixel goes through the same blends in
// the same order as when all is painted, so the picture is the same.
//
// Only where the output's own pixels can be reached, as the software renderer's are.
class StillLayers {
public:
    static constexpr int TileSide = Engine::DrawDamage::TileSide;

    // The texels that a tile's still shapes read, as rectangles around them: of two textures at
    // most, and of every texture past that.
    class Reads {
    public:
        void Add(int texture, const Engine::PixelRect& texels);
        // Whether new pixels there can change what the shapes paint.
        bool Meet(int texture, const Engine::PixelRect& texels) const;

    private:
        static constexpr int None = -1, Every = -2;
        std::array<int, 2> _textures{None, None};
        std::array<Engine::PixelRect, 2> _texels;
    };

    // Before painting a list read from `shapes`: finds which of them are still. `output` is where
    // the renderer paints, or null when its pixels cannot be reached: then nothing is kept.
    void Begin(SDL_Surface* output, std::span<const Shape> shapes, Engine::Pixel background);
    bool IsOn() const { return _output != nullptr; }
    bool IsStill(int shape) const { return _isStill[static_cast<std::size_t>(shape)] != 0; }
    // Of the shape, what the tiles that keep it are signed by.
    std::uint64_t KeyOf(int shape) const { return _keys[static_cast<std::size_t>(shape)]; }
    // The signature that a tile starts from.
    std::uint64_t Origin() const { return _origin; }

    // Whether the tile at this column and row keeps the pixels of the shapes signed so.
    bool Holds(int column, int row, std::uint64_t signature) const;
    // The signature of the shapes whose pixels the tile keeps; 0 when it keeps none.
    std::uint64_t KeptOf(int column, int row) const;
    // Notes that the tile is painted from the still shapes signed so, and tells whether its last
    // painting was from the same ones.
    bool AsksAgain(int column, int row, std::uint64_t signature);
    // The kept pixels of `count` tiles of the row from this one on into the output, only those
    // within `within` when it is given; the output's into the tile, signed so.
    void Restore(int column, int row, int count = 1,
                 const std::optional<Engine::PixelRect>& within = std::nullopt);
    void Keep(int column, int row, std::uint64_t signature, const Reads& reads);
    // What was kept may no longer be what its shapes paint: the texels under them changed. Of
    // every tile, or of those whose shapes read these texels: of every tile, too, once many
    // pictures came between two paintings, as when a window opens for the first time, since a
    // walk of the tiles for each would cost more than what is kept saves.
    void Forget();
    void Forget(int texture, const Engine::PixelRect& texels);

private:
    // Of the shapes of a list, their keys and places at the keys' low bits or the first free place
    // after.
    struct KeySet {
        std::vector<std::pair<std::uint64_t, std::size_t>> Places;
        void Fill(std::span<const std::uint64_t> keys);
        bool IsFilled() const { return !Places.empty(); }
        std::optional<std::size_t> Find(std::uint64_t key) const;
    };
    // Shapes are matched in order against the last list's, a few places on from the last one
    // matched, or from where they would be had the lists changed only before them, as when what a
    // window hides leaves the list under it; only once many in a row were found in neither place,
    // as when a window opens, are they looked up wherever they are.
    static constexpr std::size_t Nearby = 64;

    std::optional<std::size_t> FindInLast(std::uint64_t key, std::size_t next, std::size_t fromEnd,
                                          std::size_t& missed);
    std::optional<std::size_t> FindNear(std::uint64_t key, std::size_t from) const;

    void Copy(int column, int row, int count, bool isKept,
              const std::optional<Engine::PixelRect>& within = std::nullopt);

    SDL_Surface* _output = nullptr;
    Engine::Vec2Int _size, _tiles;
    std::uint32_t _format = 0;
    std::uint64_t _origin = 0;
    std::vector<std::uint32_t> _pixels;
    // Of each tile, the signature of the shapes whose pixels it keeps; 0 when it keeps none. And
    // of the shapes that its last painting started from.
    std::vector<std::uint64_t> _signatures, _asked;
    std::vector<Reads> _reads;
    static constexpr int MostForgottenApart = 8;
    int _forgottenApart = 0;
    bool _isAllForgotten = false;
    std::vector<std::uint64_t> _keys, _lastKeys;
    std::vector<std::uint8_t> _isStill;
    KeySet _last;
};

} // namespace Host

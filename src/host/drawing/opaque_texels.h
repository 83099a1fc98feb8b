// Which texels of the painter's textures are known to be opaque, from what was uploaded into them:
// a copy of opaque texels looks the same blended or not, and hides what lies under it.
#pragma once

#include "engine/drawing/bitmap.h"
#include "engine/drawing/draw_damage.h"

#include <span>
#include <vector>

namespace Host {

class OpaqueTexels {
public:
    // Each upload is remembered by the rectangle of its texels that are all opaque, and forgotten
    // where a later one overwrites any of it.
    void Uploaded(int texture, const Engine::PixelRect& area, const Engine::Bitmap& bitmap);
    // Whether every texel of `texels` is opaque; false for an empty rectangle.
    bool IsOpaque(int texture, const Engine::PixelRect& texels) const;
    // Whether any of `texels` is known to be opaque.
    bool Meets(int texture, const Engine::PixelRect& texels) const;
    // Counts the uploads into the texture that changed which of its texels are known to be opaque.
    std::uint32_t Changes(int texture) const;
    void Clear() {
        _opaque.clear();
        _changes.clear();
    }

private:
    // Of a texture, its opaque rectangles, and where they lie: each copy asks, and an atlas holds
    // hundreds of pictures with opaque texels, so each cell of the texture lists those that reach
    // it, found again only once they changed.
    struct Known {
        static constexpr int CellSide = 64;
        std::vector<Engine::PixelRect> Rects;
        // Of each cell, row by row, where its rectangles' places begin in `Places`; one more than
        // the cells, none until they are found.
        std::vector<std::uint32_t> Starts, Places;
        Engine::Vec2Int Cells;
        // The places of the rectangles that reach the cell at `x`, `y`; none outside the cells.
        std::span<const std::uint32_t> At(int x, int y) const;
        void Index();
    };
    // Of the texture, indexed.
    const Known* Of(int texture) const;

    // By texture. Found again when asked, after uploads changed them.
    mutable std::vector<Known> _opaque;
    std::vector<std::uint32_t> _changes;
};

// Whether every pixel of `inner` lies in `outer`.
bool Holds(const Engine::PixelRect& outer, const Engine::PixelRect& inner);
// The largest rectangle of a picture's pixels that are all opaque: all of a wholly opaque one, the
// inside of one with soft edges, the middle of a rounded box, which its stretched middle is copied
// from.
Engine::PixelRect LargestOpaque(const Engine::Bitmap& bitmap);

} // namespace Host

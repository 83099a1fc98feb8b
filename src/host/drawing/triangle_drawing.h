// Draws a textured triangle into pixels the painter reaches, exactly as SDL's software renderer
// draws it when handed that triangle alone.
#pragma once

#include "engine/drawing/draw_damage.h"
#include "engine/drawing/draw_list.h"

#include <cstdint>

namespace Host {

// Pixels of 32 bits, 8 to a channel, in SDL's format `Format`, `Pitch` pixels to a row.
struct PixelSheet {
    std::uint32_t* Pixels = nullptr;
    int Pitch = 0;
    Engine::Vec2Int Size;
    std::uint32_t Format = 0;
};

// The renderer puts each corner on a whole pixel and a whole texel, truncated, and works out each
// pixel of the triangle from its middle with whole numbers: whether it is inside (the top and left
// edges are, the others not), which texel it takes and what tint, each divided by the triangle's
// size and truncated; then the texel is tinted and blended or added onto the pixel there, each
// product divided by 255 and truncated. This does the same, with the divisions stepped along each
// row rather than made anew for each pixel.
class TriangleDrawing {
public:
    // Whether texels of SDL's format `texels` can be drawn onto pixels of `onto`.
    static bool CanDraw(std::uint32_t texels, std::uint32_t onto);

    // Draws `triangle` from `texels` onto `onto`, blended or added, within `clip`, and true; false,
    // with nothing drawn, where the renderer's own numbers would run out of range or read outside
    // the texels, which only the renderer itself then draws as it does.
    static bool Draw(const PixelSheet& texels, const Engine::DrawVertex* triangle, bool isAdditive,
                     const Engine::PixelRect& clip, const PixelSheet& onto);
};

} // namespace Host

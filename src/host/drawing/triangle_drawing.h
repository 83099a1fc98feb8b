// Draws a textured triangle into pixels the painter reaches, exactly as SDL's software renderer
// draws it when handed that triangle alone.
#pragma once

#include "engine/drawing/draw_damage.h"
#include "engine/drawing/draw_list.h"

#include <array>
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
// row and from row to row rather than made anew for each pixel.
class TriangleDrawing {
public:
    // Where a format keeps each channel: the shift of its byte in the pixel.
    struct ChannelShifts {
        int Red = 0, Green = 0, Blue = 0, Alpha = 0;
        bool HasAlpha = false;
    };
    // Of a sum that steps by the same amount from pixel to pixel, divided by the triangle's size:
    // how much the quotient and the remainder step.
    struct Step {
        std::int64_t Quotient = 0, Remainder = 0;
    };
    // A triangle as the renderer sets it up before it draws any pixel, whatever the clip: its
    // corners' texels and tints, its size, the pixels around it, each edge's weight at the middle
    // of the first of those and its steps across and down, and the steps along a row of the
    // quotients that give each pixel its texel and tint. Set up once, it is drawn into any number
    // of clips, each pixel as when it is drawn whole.
    struct Prepared {
        ChannelShifts From, To;
        bool IsAdditive = false, TintsColour = false, TintsAlpha = false, IsUniform = true;
        Engine::Vec2Int TexelsSize;
        int Area = 0;
        Engine::PixelRect Around;
        std::array<int, 3> Row{}, Across{}, Down{}, Bias{};
        // The corners' texels across and down, then their tints' red, green, blue and alpha.
        std::array<std::array<int, 3>, 6> Values{};
        std::array<Step, 6> Steps{};
        // The texels that its pixels read: those between its corners'.
        Engine::PixelRect Texels;
    };

    // Whether texels of SDL's format `texels` can be drawn onto pixels of `onto`.
    static bool CanDraw(std::uint32_t texels, std::uint32_t onto);

    // Sets `triangle` up to be drawn from texels of the size and format of `texels`, blended or
    // added, onto pixels of SDL's format `onto`; false where the renderer's own numbers would run
    // out of range or read outside the texels, which only the renderer itself then draws as it
    // does.
    static bool Prepare(const PixelSheet& texels, const Engine::DrawVertex* triangle,
                        bool isAdditive, std::uint32_t onto, Prepared& prepared);
    // Draws the pixels of a triangle set up by `Prepare` that lie within `clip` onto `onto`, of
    // the format that it was set up for, from texels of the format that it was set up for: those
    // of the whole picture, or of a part of it that holds its `Texels`, whose first is the
    // picture's texel `texelsAt`.
    static void Draw(const Prepared& prepared, const PixelSheet& texels, Engine::Vec2Int texelsAt,
                     const Engine::PixelRect& clip, const PixelSheet& onto);
    // Both: true when drawn, false with nothing drawn where `Prepare` is false.
    static bool Draw(const PixelSheet& texels, const Engine::DrawVertex* triangle, bool isAdditive,
                     const Engine::PixelRect& clip, const PixelSheet& onto);
};

} // namespace Host

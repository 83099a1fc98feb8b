// Pixels in memory, and the few pictures that the engine makes by itself.
#pragma once

#include "engine/drawing/draw_list.h"

namespace Engine {

// Rows run from the top, and colours are not multiplied by their alpha.
struct Bitmap {
    Bitmap() = default;
    Bitmap(int width, int height, Pixel fill = {});

    bool IsEmpty() const { return Pixels.empty(); }
    Pixel* Row(int y) { return Pixels.data() + y * Width; }
    const Pixel* Row(int y) const { return Pixels.data() + y * Width; }

    void TurnGrey();
    // One pixel larger on every side, where the edge is repeated.
    Bitmap WithGutter() const;

    int Width = 0;
    int Height = 0;
    std::vector<Pixel> Pixels;
};

Color GreyOf(Color color);

// A white rounded square with a stretchable middle. All sizes are in pixels.
struct BoxShape {
    static constexpr int MiddleSize = 2;

    // How far the picture reaches beyond the square's edge.
    int Margin() const { return Blur + 1; }
    int CornerSize() const { return Margin() + std::max(Radius, Border) + Blur + 1; }
    Bitmap Render() const;

    int Radius = 0;
    // When not 0, only a rim of this width is drawn.
    int Border = 0;
    int Blur = 0;
};

} // namespace Engine

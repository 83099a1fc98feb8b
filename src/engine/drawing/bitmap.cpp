/*
 * Works on pixels in memory: bitmaps are greyed in place or copied with a repeated edge, and boxes
 * are drawn by turning each pixel's distance from the outline into the alpha of white.
 */
#include "engine/drawing/bitmap.h"

#include <cstring>

namespace Engine {

namespace {

// `distance` is from the square's edge, and negative inside.
float BoxCoverage(const BoxShape& box, float distance) {
    if (box.Blur > 0) {
        // Fades across `Blur` pixels either side of the edge: with 4, a distance of -4 gives 1, 0
        // gives 0.5 and 4 gives 0.
        const float t = Clamp01(0.5f - distance / static_cast<float>(2 * box.Blur));
        return t * t * t * (t * (6 * t - 15) + 10);
    }
    // The hole is the shape shrunk by the border: with 2, a distance of -1 stays covered and -3 is
    // cut out.
    const float hole =
        box.Border > 0 ? Clamp01(0.5f - distance - static_cast<float>(box.Border)) : 0;
    return Clamp01(0.5f - distance) - hole;
}

} // namespace

Bitmap::Bitmap(int width, int height, Pixel fill)
    : Width(width), Height(height), Pixels(static_cast<std::size_t>(width * height), fill) {}

void Bitmap::TurnGrey() {
    for (Pixel& pixel : Pixels) {
        const Color color{pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f, pixel.a / 255.0f};
        pixel = Pixel::Of(GreyOf(color));
    }
}

Bitmap Bitmap::WithGutter() const {
    Bitmap larger(Width + 2, Height + 2);
    for (int y = 0; y < larger.Height; ++y) {
        // Needs at least one pixel each way; the corners get filled too.
        const Pixel* from = Row(Clamp(y - 1, 0, Height - 1));
        Pixel* to = larger.Row(y);
        std::memcpy(to + 1, from, sizeof(Pixel) * static_cast<std::size_t>(Width));
        to[0] = from[0];
        to[Width + 1] = from[Width - 1];
    }
    return larger;
}

Color GreyOf(Color color) {
    // The weights add up to 1, so white stays white.
    const float level = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    return {level, level, level, color.a};
}

Bitmap BoxShape::Render() const {
    const int side = 2 * CornerSize() + MiddleSize;
    const float radius = static_cast<float>(Radius);
    // The half makes distances run from pixel centres: without blur, column 1 is 0.5 inside and
    // full, column 0 empty.
    const float arcCenter = static_cast<float>(Margin() + Radius) - 0.5f;
    Bitmap bitmap(side, side);
    // The side is even, so one quarter mirrored fills everything.
    for (int y = 0; y < side / 2; ++y) {
        Pixel* top = bitmap.Row(y);
        Pixel* bottom = bitmap.Row(side - 1 - y);
        for (int x = 0; x < side / 2; ++x) {
            const Vec2 offset{arcCenter - static_cast<float>(x), arcCenter - static_cast<float>(y)};
            const bool isInCorner = offset.x > 0 && offset.y > 0;
            const float distance =
                (isInCorner ? offset.Length() : std::max(offset.x, offset.y)) - radius;
            top[x] = top[side - 1 - x] = bottom[x] = bottom[side - 1 - x] =
                Pixel::Of(Color::White().WithAlpha(BoxCoverage(*this, distance)));
        }
    }
    return bitmap;
}

} // namespace Engine

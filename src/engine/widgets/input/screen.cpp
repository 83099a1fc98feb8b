/*
 * Keeps two sizes, the display's real pixels and the resolution the game counts in, and converts
 * between them. Hosts set the display, which resets the resolution when its size changes.
 */
#include "engine/widgets/input/screen.h"

#include "engine/base/process.h"

namespace Engine::Screen {

namespace {

struct ScreenState {
    Vec2Int Display{1080, 1920};
    Vec2Int Resolution = Display;
    float Dpi = 0;
    std::optional<Rect> SafeArea;
    Signal<> Resized;
};

// Each axis has its own scale: a resolution of 540 x 960 on a 1080 x 1920 display gives 0.5 for
// both.
Vec2 PointsPerDisplayPixel() {
    const Vec2Int display = DisplaySize();
    return {Size().x / static_cast<float>(display.x), Size().y / static_cast<float>(display.y)};
}

} // namespace

int Width() { return Global<ScreenState>().Resolution.x; }

int Height() { return Global<ScreenState>().Resolution.y; }

Vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }

Rect SafeArea() {
    const std::optional<Rect>& area = Global<ScreenState>().SafeArea;
    if (!area) return {0, 0, Size().x, Size().y};
    const Vec2 scale = PointsPerDisplayPixel();
    return {area->x * scale.x, area->y * scale.y, area->Width * scale.x, area->Height * scale.y};
}

float Dpi() { return Global<ScreenState>().Dpi; }

void SetResolution(int width, int height) {
    // At least 1, so that the scale is never zero.
    const Vec2Int resolution{std::max(width, 1), std::max(height, 1)};
    if (std::exchange(Global<ScreenState>().Resolution, resolution) != resolution) Resized()();
}

Signal<>& Resized() { return Global<ScreenState>().Resized; }

void SetDisplay(Vec2Int pixels, float dpi, std::optional<Rect> safeArea) {
    ScreenState& state = Global<ScreenState>();
    // Stored before `Resized` can fire, so its listeners read the new values.
    state.Dpi = dpi;
    state.SafeArea = safeArea;
    pixels = {std::max(pixels.x, 1), std::max(pixels.y, 1)};
    // An unchanged size keeps a resolution set by the game and sends no signal, even if the safe
    // area differs.
    if (std::exchange(state.Display, pixels) != pixels) SetResolution(pixels.x, pixels.y);
}

Vec2Int DisplaySize() { return Global<ScreenState>().Display; }

Vec2 FromDisplay(Vec2 pixel) {
    // At that 0.5 scale, pixel (100, 200) becomes (50, 100), and flipping y in a height of 960
    // gives (50, 860).
    const Vec2 point = pixel * PointsPerDisplayPixel();
    return {point.x, Size().y - point.y};
}

Vec2 ToDisplay(Vec2 screenPoint) {
    const Vec2 scale = PointsPerDisplayPixel();
    return {screenPoint.x / scale.x, (Size().y - screenPoint.y) / scale.y};
}

} // namespace Engine::Screen

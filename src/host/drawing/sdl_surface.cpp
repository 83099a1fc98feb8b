/*
 * Copies surface pixels into a bitmap, and scales surfaces by stretching repeatedly into new ones.
 */
#include "host/drawing/sdl_surface.h"

namespace Host {

Engine::Bitmap ToBitmap(const Surface& surface) {
    if (!surface) return {};
    Engine::Bitmap bitmap(surface->w, surface->h);
    // Surface rows may be padded, while the bitmap's are packed, so each side has its own pitch.
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                      surface->pitch, SDL_PIXELFORMAT_RGBA32, bitmap.Pixels.data(),
                      surface->w * static_cast<int>(sizeof(Engine::Pixel)));
    return bitmap;
}

// Linear filtering skips pixels when it more than halves a picture, so it goes in steps.
Surface Resized(Surface surface, int width, int height) {
    while (surface && (surface->w != width || surface->h != height)) {
        // From 1000 to 300 wide goes 500, then 300; enlarging takes one step, since the target
        // exceeds half.
        Surface next(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, surface->w / 2),
                                                    std::max(height, surface->h / 2), 32,
                                                    surface->format->format));
        if (!next || SDL_SoftStretchLinear(surface.get(), nullptr, next.get(), nullptr) != 0)
            return nullptr;
        // Frees the previous step's surface.
        surface = std::move(next);
    }
    return surface;
}

} // namespace Host

// Moves pixels between SDL's surfaces and the engine's bitmaps.
#pragma once

#include "engine/drawing/bitmap.h"

#include <SDL.h>
#include <memory>

namespace Host {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Empty for a null surface.
Engine::Bitmap ToBitmap(const Surface& surface);
// Smoothly, also to a much smaller size.
Surface Resized(Surface surface, int width, int height);

} // namespace Host

// The pixels that an SDL renderer paints, for tests that compare pictures.
#pragma once

#include "engine/base/math.h"

#include <functional>
#include <vector>

#include <SDL.h>

namespace Testing {

// What `paint` paints with the renderer into a picture of the size and format of its own, set
// apart from its output; row after row.
std::vector<Uint32> PaintedApart(SDL_Renderer* renderer, Engine::Vec2Int size, Uint32 format,
                                 const std::function<void()>& paint);
// A surface's pixels of 32 bits, row after row.
std::vector<Uint32> PixelsOf(const SDL_Surface& surface);

} // namespace Testing

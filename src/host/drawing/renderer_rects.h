// Rectangles as SDL's software renderer places them, for the painter's own reading of it.
#pragma once

#include "engine/drawing/draw_damage.h"

#include <SDL_rect.h>

namespace Host {

// Where the renderer puts a rectangle such as a clip: on whole pixels, rounded.
SDL_Rect ToWholePixels(const Engine::Rect& rect);
SDL_Rect ToSdl(const Engine::PixelRect& rect);
SDL_FRect ToSdl(const Engine::Rect& rect);
// Where the renderer scales a copy that lies inside its output and reaches past the clip: it cuts
// both the texels and the pixels to the clip in proportion, and rounds each, which scales the part
// that shows a little differently from the whole.
struct CutCopy {
    SDL_Rect From, To;
};
CutCopy CutToClip(const SDL_Rect& from, const SDL_Rect& to, Engine::Vec2Int textureSize,
                  const SDL_Rect& clip);

} // namespace Host

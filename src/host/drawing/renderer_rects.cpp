/*
 * Turns the engine's rectangles into SDL's, and cuts a scaled copy to a clip by running the same
 * one-dimensional cut along x and y, in doubles, and rounding only at the end.
 */
#include "host/drawing/renderer_rects.h"

#include "engine/base/math.h"

#include <cmath>

namespace Host {

using namespace Engine;

SDL_Rect ToWholePixels(const Rect& rect) {
    const int x = RoundToInt(rect.x), y = RoundToInt(rect.y);
    // Edges are rounded, not the size, so rectangles that share an edge still meet: x 0.4 and
    // width 1.2 give 0 to 2.
    return {x, y, RoundToInt(rect.Max().x) - x, RoundToInt(rect.Max().y) - y};
}

SDL_Rect ToSdl(const PixelRect& rect) { return {rect.x, rect.y, rect.Width, rect.Height}; }
SDL_FRect ToSdl(const Rect& rect) { return {rect.x, rect.y, rect.Width, rect.Height}; }

namespace {

// Along one axis, the texels from `From0` to `From1` going to the pixels from `To0` to `To1`.
struct CutSpan {
    double From0, From1, To0, To1;

    CutSpan(int from, int fromLength, int to, int toLength, int textureSide, int clip,
            int clipLength) {
        const double scale = static_cast<double>(toLength) / fromLength;
        From0 = from, From1 = From0 + fromLength, To0 = to, To1 = To0 + toLength;
        // The pixels move first, while `From0` still holds the overhang.
        if (From0 < 0) To0 -= From0 * scale, From0 = 0;
        if (From1 > textureSide) To1 -= (From1 - textureSide) * scale, From1 = textureSide;
        To0 -= clip, To1 -= clip;
        // Relative to the clip now: 10 texels onto pixels 100 to 120, clipped to 105 to 115, leave
        // texels 2.5 to 7.5.
        if (To0 < 0) From0 -= To0 / scale, To0 = 0;
        if (To1 > clipLength) From1 -= (To1 - clipLength) / scale, To1 = clipLength;
        To0 += clip, To1 += clip;
    }
};

} // namespace

CutCopy CutToClip(const SDL_Rect& from, const SDL_Rect& to, Vec2Int textureSize,
                  const SDL_Rect& clip) {
    const CutSpan x(from.x, from.w, to.x, to.w, textureSize.x, clip.x, clip.w);
    const CutSpan y(from.y, from.h, to.y, to.h, textureSize.y, clip.y, clip.h);
    const auto whole = [](double value) { return static_cast<int>(std::round(value)); };
    CutCopy cut{
        {whole(x.From0), whole(y.From0), whole(x.From1 - x.From0), whole(y.From1 - y.From0)},
        {whole(x.To0), whole(y.To0), whole(x.To1 - x.To0), whole(y.To1 - y.To0)}};
    const SDL_Rect texture{0, 0, textureSize.x, textureSize.y};
    // Start and size are rounded apart, so texels 0.5 to 2 become 1 to 3, past a side of 2.
    if (!SDL_IntersectRect(&texture, &cut.From, &cut.From)) cut.From = {};
    if (!SDL_IntersectRect(&clip, &cut.To, &cut.To)) cut.To = {};
    return cut;
}

} // namespace Host

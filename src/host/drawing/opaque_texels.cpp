#include "host/drawing/opaque_texels.h"

#include <algorithm>

namespace Host {

using namespace Engine;

bool Holds(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.Width <= outer.x + outer.Width &&
           inner.y + inner.Height <= outer.y + outer.Height;
}

// Found row by row from the columns of opaque pixels that end in each row.
PixelRect LargestOpaque(const Bitmap& bitmap) {
    std::vector<int> heights(static_cast<std::size_t>(bitmap.Width) + 1);
    std::vector<int> rising;
    PixelRect best;
    for (int y = 0; y < bitmap.Height; ++y) {
        const Pixel* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width; ++x) {
            int& height = heights[static_cast<std::size_t>(x)];
            height = row[x].a == 255 ? height + 1 : 0;
        }
        // Each column ends the rectangles of the taller ones before it; the last, of height 0,
        // ends them all.
        rising.clear();
        for (int x = 0; x <= bitmap.Width; ++x) {
            const int height = heights[static_cast<std::size_t>(x)];
            while (!rising.empty() && heights[static_cast<std::size_t>(rising.back())] >= height) {
                const int top = heights[static_cast<std::size_t>(rising.back())];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                if (static_cast<std::int64_t>(x - left) * top >
                    static_cast<std::int64_t>(best.Width) * best.Height)
                    best = {left, y + 1 - top, x - left, top};
            }
            rising.push_back(x);
        }
    }
    return best;
}

void OpaqueTexels::Uploaded(int texture, const PixelRect& area, const Bitmap& bitmap) {
    if (texture < 0) return;
    if (static_cast<std::size_t>(texture) >= _opaque.size())
        _opaque.resize(static_cast<std::size_t>(texture) + 1);
    std::vector<PixelRect>& known = _opaque[static_cast<std::size_t>(texture)];
    std::erase_if(known, [&](const PixelRect& rect) { return !rect.Intersection(area).IsEmpty(); });
    PixelRect opaque = LargestOpaque(bitmap);
    if (opaque.IsEmpty()) return;
    opaque.x += area.x;
    opaque.y += area.y;
    known.push_back(opaque);
}

bool OpaqueTexels::Meets(int texture, const PixelRect& texels) const {
    if (texture < 0 || static_cast<std::size_t>(texture) >= _opaque.size()) return false;
    return std::ranges::any_of(
        _opaque[static_cast<std::size_t>(texture)],
        [&](const PixelRect& rect) { return !rect.Intersection(texels).IsEmpty(); });
}

bool OpaqueTexels::IsOpaque(int texture, const PixelRect& texels) const {
    if (texels.IsEmpty() || texture < 0 || static_cast<std::size_t>(texture) >= _opaque.size())
        return false;
    return std::ranges::any_of(_opaque[static_cast<std::size_t>(texture)],
                               [&](const PixelRect& rect) { return Holds(rect, texels); });
}

} // namespace Host

/*
 * Gathers the changed rectangles of each texture, indexed by the texture's number, and answers
 * whether a given rectangle overlaps one of them. Adding and clearing keep the list, its bounding
 * rectangle and the empty flag in step.
 */
#include "host/drawing/changed_texels.h"

#include "host/drawing/shape_reading.h"

#include <algorithm>

namespace Host {

using namespace Engine;

void ChangedTexels::Add(int texture, const PixelRect& texels) {
    // Negative texture numbers and empty rectangles are dropped, so `_isEmpty` turns false only
    // for a real change.
    if (texture < 0 || texels.IsEmpty()) return;
    const auto index = static_cast<std::size_t>(texture);
    if (_textures.size() <= index) _textures.resize(index + 1);
    OfTexture& changed = _textures[index];
    changed.Around = Union(changed.Around, texels);
    changed.Areas.push_back(texels);
    _isEmpty = false;
}

bool ChangedTexels::Meets(int texture, const PixelRect& texels) const {
    const auto index = static_cast<std::size_t>(texture);
    if (texture < 0 || index >= _textures.size()) return false;
    const OfTexture& changed = _textures[index];
    // The rectangle around all areas rules out most misses cheaply; it also covers gaps between
    // them, so a hit still needs the search below.
    if (changed.Areas.empty() || changed.Around.Intersection(texels).IsEmpty()) return false;
    return std::ranges::any_of(
        changed.Areas, [&](const PixelRect& area) { return !area.Intersection(texels).IsEmpty(); });
}

// Keeps the room of each texture's list.
void ChangedTexels::Clear() {
    for (OfTexture& changed : _textures) {
        changed.Around = {};
        changed.Areas.clear();
    }
    _isEmpty = true;
}

} // namespace Host

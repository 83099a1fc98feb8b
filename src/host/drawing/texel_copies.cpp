/*
 * Keeps packed copies of texture rectangles in a map keyed by texture and rectangle, with a
 * running byte total that has to match what the map holds. A lookup either returns a view into a
 * stored copy or makes one from the sheet it is given. Views point into the map's own storage, so
 * they last only until their entry is erased by a change, a sweep or a clear.
 */
#include "host/drawing/texel_copies.h"

#include <algorithm>
#include <utility>

namespace Host {

using namespace Engine;

namespace {

// A limb's picture is a few thousand texels; a larger one is read from the atlas itself.
constexpr std::int64_t LargestCopy = 1 << 16;
// Past this, no more copies are made until some are let go.
constexpr std::int64_t MostCopiedBytes = 16 << 20;

} // namespace

std::size_t TexelCopies::KeyHash::operator()(const Key& key) const {
    std::size_t hash = static_cast<std::size_t>(key.Texture);
    for (const int value : {key.Texels.x, key.Texels.y, key.Texels.Width, key.Texels.Height})
        hash = hash * 1000003 ^ static_cast<std::size_t>(value);
    return hash;
}

PixelSheet TexelCopies::Of(int texture, const PixelSheet& texels, const PixelRect& rect) {
    const Key key{texture, rect};
    const auto sheet = [&](Copy& copy) {
        return PixelSheet{copy.Texels.data(), rect.Width, {rect.Width, rect.Height}, texels.Format};
    };
    if (const auto found = _copies.find(key); found != _copies.end()) {
        found->second.IsUsed = true;
        return sheet(found->second);
    }
    const std::int64_t count = static_cast<std::int64_t>(rect.Width) * rect.Height;
    // An empty sheet means no copy was made. A 256 by 256 rectangle just passes, at 262144 bytes,
    // and 64 of those fill the budget.
    if (rect.IsEmpty() || rect.x < 0 || rect.y < 0 || rect.x + rect.Width > texels.Size.x ||
        rect.y + rect.Height > texels.Size.y || count > LargestCopy ||
        _bytes + count * 4 > MostCopiedBytes)
        return {};
    Copy copy;
    copy.Texels.resize(static_cast<std::size_t>(count));
    for (int row = 0; row < rect.Height; ++row) {
        // The pitch counts texels, not bytes, as the pointer is to 32-bit values.
        const std::uint32_t* from =
            texels.Pixels + static_cast<std::ptrdiff_t>(rect.y + row) * texels.Pitch + rect.x;
        std::copy_n(from, rect.Width,
                    copy.Texels.begin() + static_cast<std::ptrdiff_t>(row) * rect.Width);
    }
    _bytes += count * 4;
    return sheet(_copies.emplace(key, std::move(copy)).first->second);
}

void TexelCopies::Changed(int texture, const PixelRect& texels) {
    std::erase_if(_copies, [&](const auto& entry) {
        const auto& [key, copy] = entry;
        if (key.Texture != texture || key.Texels.Intersection(texels).IsEmpty()) return false;
        // Taken off before the entry goes, while its size can still be read.
        _bytes -= static_cast<std::int64_t>(copy.Texels.size()) * 4;
        return true;
    });
}

void TexelCopies::DropUnused() {
    for (auto entry = _copies.begin(); entry != _copies.end();) {
        Copy& copy = entry->second;
        // Reads the mark and resets it in one step. A new copy starts marked, so it outlasts the
        // first sweep and goes at the second unless looked up between.
        if (std::exchange(copy.IsUsed, false)) {
            ++entry;
            continue;
        }
        _bytes -= static_cast<std::int64_t>(copy.Texels.size()) * 4;
        entry = _copies.erase(entry);
    }
}

void TexelCopies::Clear() {
    _copies.clear();
    _bytes = 0;
}

} // namespace Host

// Copies of the texels that triangles drawn anew read, each rectangle's rows side by side.
#pragma once

#include "engine/drawing/draw_damage.h"
#include "host/drawing/triangle_drawing.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Host {

// A figure's turning limb reads its picture's texels along a slant, each row of them from a row of
// the atlas that lies a page from the next. From a copy of the rectangle that it reads, they lie in
// a few pages, which stay near from one paint to the next while the limb keeps its picture as it
// turns. A copy is kept while it is read and its texels stay as they were.
class TexelCopies {
public:
    // The copy of the texels `rect` of the texture `texels`, made when there is none; none, with
    // no pixels, where it would be too large to keep.
    PixelSheet Of(int texture, const PixelSheet& texels, const Engine::PixelRect& rect);
    // These texels of the texture changed: the copies of any of them are let go.
    void Changed(int texture, const Engine::PixelRect& texels);
    // Lets go of the copies not read since the last call.
    void DropUnused();
    void Clear();
    int Count() const { return static_cast<int>(_copies.size()); }

private:
    struct Key {
        int Texture;
        Engine::PixelRect Texels;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Copy {
        std::vector<std::uint32_t> Texels;
        bool IsUsed = true;
    };

    std::unordered_map<Key, Copy, KeyHash> _copies;
    std::int64_t _bytes = 0;
};

} // namespace Host

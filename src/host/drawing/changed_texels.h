// The texels that the atlas stored new pictures over since they were last gone through.
#pragma once

#include "engine/drawing/draw_damage.h"

#include <vector>

namespace Host {

// The atlas stores many pictures in a frame, a window's first opening hundreds: each is noted
// here, and what was made from the texels is gone through once for all of them, before the next
// paint.
class ChangedTexels {
public:
    void Add(int texture, const Engine::PixelRect& texels);
    bool IsEmpty() const { return _isEmpty; }
    // Whether any of these texels of the texture changed.
    bool Meets(int texture, const Engine::PixelRect& texels) const;
    // Each texture's changed rectangles, in the order they were stored.
    template <class Visit> void ForEach(Visit&& visit) const {
        for (std::size_t texture = 0; texture < _textures.size(); ++texture) {
            for (const Engine::PixelRect& area : _textures[texture].Areas)
                visit(static_cast<int>(texture), area);
        }
    }
    void Clear();

private:
    // With the rectangle around them.
    struct OfTexture {
        Engine::PixelRect Around;
        std::vector<Engine::PixelRect> Areas;
    };
    std::vector<OfTexture> _textures;
    bool _isEmpty = true;
};

} // namespace Host

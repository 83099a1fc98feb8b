// Paints mirrored pictures exactly as SDL's software renderer draws them, at about the cost of a
// copy.
#pragma once

#include "engine/drawing/draw_damage.h"

#include <array>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace Host {

// A picture that the software renderer draws as two triangles, such as one mirrored by its scale,
// it draws with a division for each pixel, several times slower than a copy. It puts each vertex
// on whole pixels and whole texels, truncated, so the pixels of the two triangles depend only on
// where their whole corners lie from one another, on their whole texels and on their tint. They
// are drawn once, by the renderer itself, into a kept picture, and each time the picture is shown
// that is blended into the output as the renderer blends a triangle's pixel, which no copy of
// SDL's does exactly: its alpha blending rounds otherwise.
//
// Only for the software renderer, onto an output with eight bits to a channel.
class MirroredPictures {
public:
    explicit MirroredPictures(SDL_Renderer* renderer);
    MirroredPictures(const MirroredPictures&) = delete;
    ~MirroredPictures();

    // Paints the two triangles, six vertices of one tint from the texture, as the renderer draws
    // them when they are handed over alone, blended or added onto what is there, within `clip`.
    void Paint(int texture, SDL_Texture* picture, Engine::Vec2Int textureSize,
               const Engine::DrawVertex* vertices, bool isAdditive, const SDL_Rect& clip);
    // The next paints rebuild what was drawn from these texels.
    void TexelsChanged(int texture, const Engine::PixelRect& texels);
    // Lets go of the pictures not painted since the last call.
    void DropUnused() { DropUnused(true); }
    void Clear();
    int Count() const { return static_cast<int>(_kept.size()); }

private:
    struct Key {
        int Texture;
        // SDL's, with the alpha in the fourth byte.
        std::uint32_t Format;
        Engine::Pixel Tint;
        // Of each vertex: its whole pixel from the upper left one's, and its whole texel.
        std::array<int, 24> Corners;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    // Each pixel's colour as the renderer blends it, already multiplied by its alpha, and the
    // alpha.
    struct Kept {
        Engine::Vec2Int Size;
        Engine::PixelRect Texels;
        std::vector<std::uint32_t> Pixels;
        bool IsUsed = true;
    };

    const Kept* Find(const Key& key, SDL_Texture* picture, const Engine::DrawVertex* vertices,
                     Engine::Vec2Int size);
    SDL_Texture* Staging(Engine::Vec2Int size, std::uint32_t format);
    // At the end of a time of use, or within one, when too much is kept.
    void DropUnused(bool isEnd);

    SDL_Renderer* _renderer;
    std::unordered_map<Key, Kept, KeyHash> _kept;
    std::int64_t _bytes = 0;
    // The output's pixels under a picture, blended, and handed back to the renderer.
    std::vector<std::uint32_t> _under;
    SDL_Texture* _staging = nullptr;
    Engine::Vec2Int _stagingSize;
    std::uint32_t _stagingFormat = 0;
};

} // namespace Host

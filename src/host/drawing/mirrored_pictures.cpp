#include "host/drawing/mirrored_pictures.h"

#include <SDL.h>

#include <algorithm>

namespace Host {

using namespace Engine;

namespace {

// Past this, pictures are let go as soon as they are not shown.
constexpr std::int64_t MostBytes = 64 << 20;

// Where the renderer puts a vertex: on a whole pixel, truncated toward zero.
Vec2Int WholePixel(Vec2 position) {
    return {static_cast<int>(position.x), static_cast<int>(position.y)};
}

// What the renderer gives a pixel with the kept colour and alpha over the one there, the alpha in
// the fourth byte: the colour already multiplied by the alpha, and what shows through of the one
// there, each divided down.
std::uint32_t Blended(std::uint32_t kept, std::uint32_t under) {
    const std::uint32_t alpha = kept >> 24, through = 255 - alpha;
    std::uint32_t out = 0;
    for (const int shift : {0, 8, 16, 24}) {
        const std::uint32_t over = (kept >> shift) & 0xff, old = (under >> shift) & 0xff;
        out |= (over + through * old / 255) << shift;
    }
    return out;
}

// Added, each colour at most full; the alpha stays.
std::uint32_t Added(std::uint32_t kept, std::uint32_t under) {
    std::uint32_t out = under & 0xff000000;
    for (const int shift : {0, 8, 16}) {
        const std::uint32_t sum = ((kept >> shift) & 0xff) + ((under >> shift) & 0xff);
        out |= std::min<std::uint32_t>(sum, 255) << shift;
    }
    return out;
}

// The output's own format where its channels lie in the bytes where they lie in ARGB8888 or
// ABGR8888, so that reading its pixels and writing them back are copies; ARGB8888 otherwise.
Uint32 WorkingFormat(SDL_Renderer* renderer) {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
    else if (SDL_Window* window = SDL_RenderGetWindow(renderer))
        format = SDL_GetWindowPixelFormat(window);
    switch (format) {
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_BGR888:
    case SDL_PIXELFORMAT_ABGR8888: return format;
    default: return SDL_PIXELFORMAT_ARGB8888;
    }
}

// Kept pictures have their colours where the output has them, and their alpha in the fourth byte.
Uint32 KeptFormat(Uint32 working) {
    return working == SDL_PIXELFORMAT_BGR888 || working == SDL_PIXELFORMAT_ABGR8888
               ? SDL_PIXELFORMAT_ABGR8888
               : SDL_PIXELFORMAT_ARGB8888;
}

} // namespace

std::size_t MirroredPictures::KeyHash::operator()(const Key& key) const {
    std::size_t hash = static_cast<std::size_t>(key.Texture) * 31 + key.Format;
    hash = hash * 1000003 ^ (std::size_t{key.Tint.r} | std::size_t{key.Tint.g} << 8 |
                             std::size_t{key.Tint.b} << 16 | std::size_t{key.Tint.a} << 24);
    for (const int value : key.Corners) hash = hash * 1000003 ^ static_cast<std::size_t>(value);
    return hash;
}

MirroredPictures::MirroredPictures(SDL_Renderer* renderer) : _renderer(renderer) {}

MirroredPictures::~MirroredPictures() { Clear(); }

void MirroredPictures::Paint(int texture, SDL_Texture* picture, Vec2Int textureSize,
                             const DrawVertex* vertices, bool isAdditive, const SDL_Rect& clip) {
    const Uint32 working = WorkingFormat(_renderer);
    Key key{
        .Texture = texture, .Format = KeptFormat(working), .Tint = vertices[0].Tint, .Corners = {}};
    Vec2Int min = WholePixel(vertices[0].Position), max = min;
    for (int i = 1; i < 6; ++i) {
        const Vec2Int at = WholePixel(vertices[i].Position);
        min = {std::min(min.x, at.x), std::min(min.y, at.y)};
        max = {std::max(max.x, at.x), std::max(max.y, at.y)};
    }
    const Vec2Int size{max.x - min.x, max.y - min.y};
    if (size.x <= 0 || size.y <= 0) return;
    int output[2];
    SDL_GetRendererOutputSize(_renderer, &output[0], &output[1]);
    const SDL_Rect bounds{min.x, min.y, size.x, size.y}, whole{0, 0, output[0], output[1]};
    SDL_Rect shown;
    if (!SDL_IntersectRect(&bounds, &clip, &shown) || !SDL_IntersectRect(&shown, &whole, &shown))
        return;
    for (std::size_t i = 0; i < 6; ++i) {
        const DrawVertex& vertex = vertices[i];
        const Vec2Int at = WholePixel(vertex.Position);
        key.Corners[i * 4] = at.x - min.x;
        key.Corners[i * 4 + 1] = at.y - min.y;
        key.Corners[i * 4 + 2] = static_cast<int>(vertex.Uv.x * static_cast<float>(textureSize.x));
        key.Corners[i * 4 + 3] = static_cast<int>(vertex.Uv.y * static_cast<float>(textureSize.y));
    }
    const Kept* kept = Find(key, picture, vertices, size);
    if (!kept) return;

    // What lies under it now, with all that was drawn before.
    _under.resize(static_cast<std::size_t>(shown.w) * static_cast<std::size_t>(shown.h));
    if (SDL_RenderReadPixels(_renderer, &shown, working, _under.data(), shown.w * 4) != 0) return;
    // Where the output has no alpha, the renderer leaves its fourth byte empty.
    const std::uint32_t shownBits = SDL_ISPIXELFORMAT_ALPHA(working) ? 0xffffffff : 0xffffff;
    for (int y = 0; y < shown.h; ++y) {
        const std::uint32_t* from = kept->Pixels.data() +
                                    static_cast<std::size_t>(shown.y - min.y + y) * size.x +
                                    (shown.x - min.x);
        std::uint32_t* to = _under.data() + static_cast<std::size_t>(y) * shown.w;
        for (int x = 0; x < shown.w; ++x) {
            const std::uint32_t over = from[x];
            if (over == 0) continue;
            to[x] = (isAdditive          ? Added(over, to[x])
                     : over >> 24 == 255 ? over
                                         : Blended(over, to[x])) &
                    shownBits;
        }
    }
    SDL_Texture* staging = Staging({shown.w, shown.h}, working);
    if (!staging) return;
    const SDL_Rect part{0, 0, shown.w, shown.h};
    SDL_UpdateTexture(staging, &part, _under.data(), shown.w * 4);
    SDL_RenderCopy(_renderer, staging, &part, &shown);
}

// Drawn by the renderer onto nothing: blending onto a transparent black pixel leaves the colour
// multiplied by the alpha, and the alpha.
const MirroredPictures::Kept* MirroredPictures::Find(const Key& key, SDL_Texture* picture,
                                                     const DrawVertex* vertices, Vec2Int size) {
    if (const auto found = _kept.find(key); found != _kept.end()) {
        found->second.IsUsed = true;
        return &found->second;
    }
    SDL_Texture* target =
        SDL_CreateTexture(_renderer, key.Format, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!target) return nullptr;
    std::array<DrawVertex, 6> placed;
    PixelRect texels{key.Corners[2], key.Corners[3], 0, 0};
    int texelsRight = texels.x, texelsBottom = texels.y;
    for (std::size_t i = 0; i < 6; ++i) {
        placed[i] = vertices[i];
        placed[i].Position = {static_cast<float>(key.Corners[i * 4]),
                              static_cast<float>(key.Corners[i * 4 + 1])};
        texels.x = std::min(texels.x, key.Corners[i * 4 + 2]);
        texels.y = std::min(texels.y, key.Corners[i * 4 + 3]);
        texelsRight = std::max(texelsRight, key.Corners[i * 4 + 2]);
        texelsBottom = std::max(texelsBottom, key.Corners[i * 4 + 3]);
    }
    texels.Width = texelsRight - texels.x + 1;
    texels.Height = texelsBottom - texels.y + 1;

    SDL_Texture* before = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, target);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    // Each triangle alone, as the renderer draws them, which takes no two together for a copy.
    constexpr int stride = sizeof(DrawVertex);
    for (std::size_t first : {0, 3}) {
        const DrawVertex* triangle = placed.data() + first;
        SDL_RenderGeometryRaw(_renderer, picture, &triangle->Position.x, stride,
                              reinterpret_cast<const SDL_Color*>(&triangle->Tint), stride,
                              &triangle->Uv.x, stride, 3, nullptr, 0, 0);
    }
    Kept kept{.Size = size, .Texels = texels, .Pixels = {}};
    kept.Pixels.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
    const int read =
        SDL_RenderReadPixels(_renderer, nullptr, key.Format, kept.Pixels.data(), size.x * 4);
    SDL_SetRenderTarget(_renderer, before);
    SDL_DestroyTexture(target);
    if (read != 0) return nullptr;
    _bytes += static_cast<std::int64_t>(kept.Pixels.size()) * 4;
    if (_bytes > MostBytes) DropUnused(false);
    return &_kept.emplace(key, std::move(kept)).first->second;
}

// One texture for every picture, large enough for the largest yet: the renderer copies from it
// before it is filled again.
SDL_Texture* MirroredPictures::Staging(Vec2Int size, Uint32 format) {
    if (_staging && format == _stagingFormat && size.x <= _stagingSize.x &&
        size.y <= _stagingSize.y)
        return _staging;
    if (_staging) SDL_DestroyTexture(_staging);
    if (format != _stagingFormat) _stagingSize = {};
    _stagingSize = {std::max(size.x, _stagingSize.x), std::max(size.y, _stagingSize.y)};
    _stagingFormat = format;
    _staging = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_STREAMING, _stagingSize.x,
                                 _stagingSize.y);
    if (!_staging) {
        _stagingSize = {};
        return nullptr;
    }
    SDL_SetTextureBlendMode(_staging, SDL_BLENDMODE_NONE);
    return _staging;
}

void MirroredPictures::TexelsChanged(int texture, const PixelRect& texels) {
    std::erase_if(_kept, [&](const auto& entry) {
        const bool isChanged =
            entry.first.Texture == texture && !entry.second.Texels.Intersection(texels).IsEmpty();
        if (isChanged) _bytes -= static_cast<std::int64_t>(entry.second.Pixels.size()) * 4;
        return isChanged;
    });
}

void MirroredPictures::DropUnused(bool isEnd) {
    for (auto entry = _kept.begin(); entry != _kept.end();) {
        Kept& kept = entry->second;
        if (isEnd ? std::exchange(kept.IsUsed, false) : kept.IsUsed) {
            ++entry;
            continue;
        }
        _bytes -= static_cast<std::int64_t>(kept.Pixels.size()) * 4;
        entry = _kept.erase(entry);
    }
}

void MirroredPictures::Clear() {
    _kept.clear();
    _bytes = 0;
    if (_staging) SDL_DestroyTexture(_staging);
    _staging = nullptr;
    _stagingSize = {};
}

} // namespace Host

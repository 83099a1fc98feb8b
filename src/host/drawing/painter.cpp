#include "host/drawing/painter.h"

#include "engine/base/process.h"
#include "engine/widgets/input/screen.h"
#include "host/drawing/font_library.h"
#include "host/drawing/sdl_surface.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Host {

using namespace Engine;

namespace {

// The software renderer puts everything on whole pixels; painting larger hides that.
constexpr int ScreenshotOversampling = 2;

struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

SDL_Rect ToWholePixels(const Rect& rect) {
    const int x = RoundToInt(rect.x), y = RoundToInt(rect.y);
    return {x, y, RoundToInt(rect.Max().x) - x, RoundToInt(rect.Max().y) - y};
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

DrawVertex Midway(const DrawVertex& a, const DrawVertex& b) {
    const auto mean = [](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>((x + y) / 2);
    };
    DrawVertex middle = a;
    middle.Position = (a.Position + b.Position) * 0.5f;
    middle.Uv = (a.Uv + b.Uv) * 0.5f;
    middle.Tint = {mean(a.Tint.r, b.Tint.r), mean(a.Tint.g, b.Tint.g), mean(a.Tint.b, b.Tint.b),
                   mean(a.Tint.a, b.Tint.a)};
    return middle;
}

bool IsSameTint(const DrawVertex& a, const DrawVertex& b) {
    return a.Tint.r == b.Tint.r && a.Tint.g == b.Tint.g && a.Tint.b == b.Tint.b &&
           a.Tint.a == b.Tint.a;
}

// The software renderer's texture coordinates overflow on a large triangle, and it then reads
// outside the texture. Halves of upright rectangles that show their texture the right way round
// are safe: it copies those whole when they have one tint, and a gradient overflows only when it
// is far larger than a button; how large depends on where its picture lies in the atlas, so the
// limit keeps well below the first size seen to fail. A mirrored picture is drawn as triangles
// like any other.
void AddInSafePieces(std::vector<DrawVertex>& pieces, const DrawVertex& a, const DrawVertex& b,
                     const DrawVertex& c) {
    constexpr float LongestSafeSide = 256;
    constexpr float LargestSafeGradient = 250'000;
    const std::array sides{b.Position - a.Position, c.Position - b.Position,
                           a.Position - c.Position};
    const std::array texels{b.Uv - a.Uv, c.Uv - b.Uv, a.Uv - c.Uv};
    const auto anySide = [&](auto test) { return std::ranges::any_of(sides, test); };
    const auto isMirrored = [&](std::size_t i) {
        return sides[i].x * texels[i].x < 0 || sides[i].y * texels[i].y < 0;
    };
    const bool isUpright = anySide([](Vec2 side) { return side.x == 0; }) &&
                           anySide([](Vec2 side) { return side.y == 0; }) && !isMirrored(0) &&
                           !isMirrored(1) && !isMirrored(2);
    const float area = std::abs(sides[0].x * sides[1].y - sides[0].y * sides[1].x) / 2;
    const bool isSafe =
        isUpright
            ? (IsSameTint(a, b) && IsSameTint(b, c)) || area <= LargestSafeGradient
            : !anySide([](Vec2 side) { return std::hypot(side.x, side.y) > LongestSafeSide; });
    if (isSafe) {
        pieces.insert(pieces.end(), {a, b, c});
        return;
    }
    const DrawVertex ab = Midway(a, b), bc = Midway(b, c), ca = Midway(c, a);
    AddInSafePieces(pieces, a, ab, ca);
    AddInSafePieces(pieces, ab, b, bc);
    AddInSafePieces(pieces, ca, bc, c);
    AddInSafePieces(pieces, ab, bc, ca);
}

[[noreturn]] void FailScreenshot(const std::string& path) {
    throw FileError(Format("Cannot save the screenshot {0}: {1}", path, SDL_GetError()));
}

} // namespace

namespace {

// Scaled copies that have not been drawn for this many paints are dropped.
constexpr int ScaledLifetime = 120;
constexpr std::int64_t MostScaledBytes = 256 << 20;
// Larger scaled copies would take too much memory; such pictures are drawn as triangles.
constexpr std::int64_t LargestScaledPixels = 8 << 20;

bool IsSameVertex(const DrawVertex& a, const DrawVertex& b) {
    return a.Position == b.Position && a.Uv == b.Uv && a.Tint == b.Tint;
}

// Two triangles that share a diagonal, as the frame builder makes a quad.
std::optional<Painter::Quad> AsQuad(const DrawVertex* vertices) {
    if (!IsSameVertex(vertices[0], vertices[3]) || !IsSameVertex(vertices[2], vertices[4]))
        return std::nullopt;
    const std::array corners{&vertices[0], &vertices[1], &vertices[2], &vertices[5]};
    Vec2 min = vertices[0].Position, max = min;
    for (const DrawVertex* corner : corners) {
        if (!IsSameTint(*corner, vertices[0])) return std::nullopt;
        min = {std::min(min.x, corner->Position.x), std::min(min.y, corner->Position.y)};
        max = {std::max(max.x, corner->Position.x), std::max(max.y, corner->Position.y)};
    }
    if (!(min.x < max.x && min.y < max.y)) return std::nullopt;
    std::array<std::optional<float>, 4> uvs; // At the left, right, top and bottom edges.
    int seen = 0;
    for (const DrawVertex* corner : corners) {
        const Vec2 at = corner->Position;
        if ((at.x != min.x && at.x != max.x) || (at.y != min.y && at.y != max.y))
            return std::nullopt;
        const bool isRight = at.x == max.x, isBottom = at.y == max.y;
        seen |= 1 << (isRight * 2 + isBottom);
        std::optional<float>& u = uvs[isRight ? 1 : 0];
        std::optional<float>& v = uvs[isBottom ? 3 : 2];
        if ((u && *u != corner->Uv.x) || (v && *v != corner->Uv.y)) return std::nullopt;
        u = corner->Uv.x;
        v = corner->Uv.y;
    }
    if (seen != 0b1111) return std::nullopt;
    return Painter::Quad{min, max, {*uvs[0], *uvs[2]}, {*uvs[1], *uvs[3]}, vertices[0].Tint};
}

SDL_Rect ToSdl(const PixelRect& rect) { return {rect.x, rect.y, rect.Width, rect.Height}; }

} // namespace

std::size_t Painter::ScaledKeyHash::operator()(const ScaledKey& key) const {
    auto hash = static_cast<std::size_t>(key.Flip);
    for (const int value :
         {key.Texture, key.X, key.Y, key.Width, key.Height, key.ToWidth, key.ToHeight})
        hash = hash * 1000003 ^ static_cast<std::size_t>(value);
    return hash;
}

Painter::Painter(SDL_Renderer* renderer, Atlas::Pace pace)
    : _renderer(renderer), _isSoftware(IsSoftware(renderer)), _atlas(*this, pace) {}

Painter::~Painter() { DropTextures(); }

const DrawList& Painter::Prepare() {
    Vec2Int size;
    SDL_GetRendererOutputSize(_renderer, &size.x, &size.y);
    return _builder.Build(size);
}

void Painter::Paint() {
    const DrawList& list = Prepare();
    Vec2Int size;
    SDL_GetRendererOutputSize(_renderer, &size.x, &size.y);
    ++_paints;
    _fullReach.Compare(list, size);
    FindShapes(list, _fullReach.Reaches());
    PaintArea(list, {0, 0, size.x, size.y});
    DropUnusedScaled();
}

const std::vector<PixelRect>& Painter::Repaint(bool keepsPixels) {
    const DrawList& list = Prepare();
    Vec2Int size;
    SDL_GetRendererOutputSize(_renderer, &size.x, &size.y);
    _painted = _damage.Compare(list, size);
    if (_painted.empty()) return _painted;
    ++_paints;
    if (!keepsPixels) _painted.assign(1, {0, 0, size.x, size.y});
    FindShapes(list, _damage.Reaches());
    for (const PixelRect& area : _painted) PaintArea(list, area);
    DropUnusedScaled();
    return _painted;
}

void Painter::ForgetTextures() {
    for (auto& [key, scaled] : _scaled) SDL_DestroyTexture(scaled.Texture);
    _scaled.clear();
    _scaledBytes = 0;
    _atlas.Clear();
    _damage.Forget();
}

// The software renderer gets each triangle alone, since it would otherwise pair neighbours into
// quads, and a part of a list would pair them differently.
void Painter::FindShapes(const DrawList& list, const std::vector<PixelRect>& reaches) {
    _shapes.clear();
    const std::vector<DrawBatch>& batches = list.Batches();
    for (int b = 0; b < static_cast<int>(batches.size()); ++b) {
        const DrawBatch& batch = batches[static_cast<std::size_t>(b)];
        if (!_textures[batch.State.Texture]) continue;
        if (!_isSoftware) {
            _shapes.push_back({b, batch.First, {0, 0, 1 << 30, 1 << 30}, std::nullopt});
            continue;
        }
        const DrawVertex* vertices = list.Vertices().data() + batch.First;
        for (int i = 0; i + 2 < batch.Count;) {
            const auto reach = [&](int at) {
                return reaches[static_cast<std::size_t>((batch.First + at) / 3)];
            };
            const std::optional<Quad> quad =
                i + 5 < batch.Count ? AsQuad(vertices + i) : std::optional<Quad>();
            if (quad) {
                const PixelRect a = reach(i), c = reach(i + 3);
                const int right = std::max(a.x + a.Width, c.x + c.Width);
                const int bottom = std::max(a.y + a.Height, c.y + c.Height);
                PixelRect both{std::min(a.x, c.x), std::min(a.y, c.y), 0, 0};
                both.Width = right - both.x;
                both.Height = bottom - both.y;
                if (a.IsEmpty() || c.IsEmpty()) both = a.IsEmpty() ? c : a;
                if (!both.IsEmpty()) _shapes.push_back({b, batch.First + i, both, quad});
                i += 6;
                continue;
            }
            if (!reach(i).IsEmpty())
                _shapes.push_back({b, batch.First + i, reach(i), std::nullopt});
            i += 3;
        }
    }
}

void Painter::PaintArea(const DrawList& list, const PixelRect& area) {
    const SDL_Rect rect = ToSdl(area);
    const Pixel background = list.Background();
    SDL_RenderSetClipRect(_renderer, &rect);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, SDL_ALPHA_OPAQUE);
    SDL_RenderFillRect(_renderer, &rect);
    int clipped = -1;
    SDL_Rect clip{};
    bool isShown = false;
    for (const Shape& shape : _shapes) {
        if (shape.Reach.Intersection(area).IsEmpty()) continue;
        const DrawBatch& batch = list.Batches()[static_cast<std::size_t>(shape.Batch)];
        if (shape.Batch != clipped) {
            clipped = shape.Batch;
            clip = rect;
            isShown = !batch.State.Clip || [&] {
                const SDL_Rect own = ToWholePixels(*batch.State.Clip);
                return SDL_IntersectRect(&clip, &own, &clip) == SDL_TRUE;
            }();
            if (isShown) SDL_RenderSetClipRect(_renderer, &clip);
        }
        if (!isShown) continue;
        const DrawVertex* vertices = list.Vertices().data() + shape.First;
        if (shape.AsQuad)
            PaintQuad(batch, *shape.AsQuad, clip);
        else
            PaintTriangles(batch, vertices, _isSoftware ? 3 : batch.Count);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void Painter::PaintTriangles(const DrawBatch& batch, const DrawVertex* vertices, int count) {
    SDL_Texture* texture = _textures[batch.State.Texture];
    SDL_SetTextureBlendMode(texture,
                            batch.State.IsAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    std::vector<DrawVertex> pieces;
    if (_isSoftware) {
        for (int i = 0; i + 2 < count; i += 3)
            AddInSafePieces(pieces, vertices[i], vertices[i + 1], vertices[i + 2]);
        vertices = pieces.data();
        count = static_cast<int>(pieces.size());
    }
    static_assert(sizeof(Pixel) == sizeof(SDL_Color));
    constexpr int stride = sizeof(DrawVertex);
    SDL_RenderGeometryRaw(_renderer, texture, &vertices->Position.x, stride,
                          reinterpret_cast<const SDL_Color*>(&vertices->Tint), stride,
                          &vertices->Uv.x, stride, count, nullptr, 0, 0);
}

// Cut exactly to the clip, since it is copied pixel for pixel: a scaled picture is scaled whole
// once and kept, as the renderer would scale it whole when it reaches past the output.
void Painter::PaintQuad(const DrawBatch& batch, const Quad& quad, const SDL_Rect& clip) {
    // Whole pixels and texels as the renderer takes them from a quad of triangles: truncated,
    // the size apart from the corner, so that the picture stays as it was.
    const auto whole = [](float value) { return static_cast<int>(value); };
    const SDL_Rect to{whole(quad.Min.x), whole(quad.Min.y), whole(quad.Max.x - quad.Min.x),
                      whole(quad.Max.y - quad.Min.y)};
    SDL_Rect shown;
    if (SDL_RectEmpty(&to) || !SDL_IntersectRect(&to, &clip, &shown)) return;
    const Vec2 size{static_cast<float>(_textureSizes[batch.State.Texture].x),
                    static_cast<float>(_textureSizes[batch.State.Texture].y)};
    const auto texels = [&](float from, float to, float side, int& start, int& length) {
        start = whole(from * side);
        length = whole(to * side - static_cast<float>(start));
        if (length >= 0) return;
        length = -length;
        start -= length;
    };
    SDL_Rect from;
    texels(quad.UvMin.x, quad.UvMax.x, size.x, from.x, from.w);
    texels(quad.UvMin.y, quad.UvMax.y, size.y, from.y, from.h);
    if (SDL_RectEmpty(&from)) return;
    const int flip = (quad.UvMin.x > quad.UvMax.x ? SDL_FLIP_HORIZONTAL : 0) |
                     (quad.UvMin.y > quad.UvMax.y ? SDL_FLIP_VERTICAL : 0);
    const ScaledKey key{batch.State.Texture, from.x, from.y, from.w, from.h, to.w, to.h, flip};
    SDL_Texture* picture = _textures[batch.State.Texture];
    if (flip != 0 || from.w != to.w || from.h != to.h) {
        if (static_cast<std::int64_t>(to.w) * to.h > LargestScaledPixels) {
            const DrawVertex corners[] = {
                {quad.Min, quad.Tint, quad.UvMin},
                {{quad.Max.x, quad.Min.y}, quad.Tint, {quad.UvMax.x, quad.UvMin.y}},
                {quad.Max, quad.Tint, quad.UvMax},
                {quad.Min, quad.Tint, quad.UvMin},
                {quad.Max, quad.Tint, quad.UvMax},
                {{quad.Min.x, quad.Max.y}, quad.Tint, {quad.UvMin.x, quad.UvMax.y}}};
            return PaintTriangles(batch, corners, 6);
        }
        picture = ScaledPicture(key);
        // Drawing into another texture has let go of the clip.
        SDL_RenderSetClipRect(_renderer, &clip);
        from = {0, 0, to.w, to.h};
    }
    if (!picture) return;
    from = {from.x + shown.x - to.x, from.y + shown.y - to.y, shown.w, shown.h};
    SDL_SetTextureBlendMode(picture,
                            batch.State.IsAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(picture, quad.Tint.r, quad.Tint.g, quad.Tint.b);
    SDL_SetTextureAlphaMod(picture, quad.Tint.a);
    SDL_RenderCopy(_renderer, picture, &from, &shown);
}

SDL_Texture* Painter::ScaledPicture(const ScaledKey& key) {
    if (const auto found = _scaled.find(key); found != _scaled.end()) {
        found->second.LastUse = _paints;
        return found->second.Texture;
    }
    SDL_Texture* scaled = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_TARGET, key.ToWidth, key.ToHeight);
    if (!scaled) return nullptr;
    SDL_Texture* source = _textures[key.Texture];
    SDL_Texture* target = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, scaled);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    // Scaled and mirrored in one copy, as the renderer does it when drawing.
    const SDL_Rect from{key.X, key.Y, key.Width, key.Height};
    SDL_RenderCopyEx(_renderer, source, &from, nullptr, 0, nullptr,
                     static_cast<SDL_RendererFlip>(key.Flip));
    SDL_SetRenderTarget(_renderer, target);
    _scaled.emplace(key, Scaled{scaled, _paints});
    _scaledBytes += static_cast<std::int64_t>(key.ToWidth) * key.ToHeight * 4;
    return scaled;
}

void Painter::DropUnusedScaled() {
    const bool isFull = _scaledBytes > MostScaledBytes;
    if (!isFull && _paints % ScaledLifetime != 0) return;
    std::erase_if(_scaled, [&](const auto& entry) {
        const auto& [key, scaled] = entry;
        if (scaled.LastUse >= (isFull ? _paints : _paints - ScaledLifetime)) return false;
        SDL_DestroyTexture(scaled.Texture);
        _scaledBytes -= static_cast<std::int64_t>(key.ToWidth) * key.ToHeight * 4;
        return true;
    });
}

Bitmap Painter::RenderSvg(const std::string& svg, int width) {
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!source) return {};
    const Surface surface(IMG_LoadSizedSVG_RW(source, width, 0));
    SDL_RWclose(source);
    return ToBitmap(surface);
}

Bitmap Painter::RenderEmoji(const std::string& emoji, int side) {
    return Outside<FontLibrary>().RenderEmoji(emoji, side);
}

GlyphBitmap Painter::RenderGlyph(const GlyphShape& glyph) {
    return Outside<FontLibrary>().RenderGlyph(glyph);
}

bool Painter::IsEmoji(char32_t code) { return Outside<FontLibrary>().IsEmoji(code); }

int Painter::CreateTexture(Vec2Int size) {
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, size.x, size.y);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    _textures.Add(texture);
    _textureSizes.Add(size);
    return _textures.Count() - 1;
}

void Painter::Upload(int texture, Vec2Int at, const Bitmap& bitmap) {
    const SDL_Rect area{at.x, at.y, bitmap.Width, bitmap.Height};
    SDL_UpdateTexture(_textures[texture], &area, bitmap.Pixels.data(),
                      bitmap.Width * static_cast<int>(sizeof(Pixel)));
    _damage.TextureChanged(texture, _textureSizes[texture],
                           {at.x, at.y, bitmap.Width, bitmap.Height});
}

void Painter::DropTextures() {
    for (auto& [key, scaled] : _scaled) SDL_DestroyTexture(scaled.Texture);
    _scaled.clear();
    _scaledBytes = 0;
    for (SDL_Texture* texture : _textures) SDL_DestroyTexture(texture);
    _textures.Clear();
    _textureSizes.Clear();
    _damage.Forget();
}

namespace {

// Of the display's size, or null when the software renderer cannot be made.
Surface PaintPicture() {
    const Vec2Int size = Screen::DisplaySize();
    Surface canvas(SDL_CreateRGBSurfaceWithFormat(0, size.x * ScreenshotOversampling,
                                                  size.y * ScreenshotOversampling, 32,
                                                  SDL_PIXELFORMAT_XBGR8888));
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
        canvas ? SDL_CreateSoftwareRenderer(canvas.get()) : nullptr);
    if (!renderer) return nullptr;
    {
        Painter painter(renderer.get(), Atlas::Pace::AllAtOnce);
        painter.Paint();
        SDL_RenderFlush(renderer.get());
    }
    renderer.reset();
    return Resized(std::move(canvas), size.x, size.y);
}

} // namespace

Bitmap PaintScreenshot() { return ToBitmap(PaintPicture()); }

void SaveScreenshot(const std::string& path) {
    const Surface picture = PaintPicture();
    if (!picture || IMG_SavePNG(picture.get(), path.c_str()) != 0) FailScreenshot(path);
}

} // namespace Host

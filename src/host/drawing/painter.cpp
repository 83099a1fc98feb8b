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

Painter::Painter(SDL_Renderer* renderer, Atlas::Pace pace)
    : _renderer(renderer), _atlas(*this, pace) {}

Painter::~Painter() { DropTextures(); }

const DrawList& Painter::Prepare() {
    Vec2Int size;
    SDL_GetRendererOutputSize(_renderer, &size.x, &size.y);
    return _builder.Build(size);
}

void Painter::Paint() {
    const DrawList& list = Prepare();
    const Pixel background = list.Background();
    SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(_renderer);
    for (const DrawBatch& batch : list.Batches())
        PaintBatch(batch, list.Vertices().data() + batch.First);
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void Painter::PaintBatch(const DrawBatch& batch, const DrawVertex* vertices) {
    const DrawState& state = batch.State;
    const SDL_Rect clip = ToWholePixels(state.Clip.value_or(Rect{}));
    SDL_Texture* texture = _textures[state.Texture];
    if (!texture || (state.Clip && SDL_RectEmpty(&clip))) return;

    SDL_RenderSetClipRect(_renderer, state.Clip ? &clip : nullptr);
    SDL_SetTextureBlendMode(texture, state.IsAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    int count = batch.Count;
    std::vector<DrawVertex> pieces;
    if (IsSoftware(_renderer)) {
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
    return _textures.Count() - 1;
}

void Painter::Upload(int texture, Vec2Int at, const Bitmap& bitmap) {
    const SDL_Rect area{at.x, at.y, bitmap.Width, bitmap.Height};
    SDL_UpdateTexture(_textures[texture], &area, bitmap.Pixels.data(),
                      bitmap.Width * static_cast<int>(sizeof(Pixel)));
}

void Painter::DropTextures() {
    for (SDL_Texture* texture : _textures) SDL_DestroyTexture(texture);
    _textures.Clear();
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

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

// The software renderer's texture coordinates overflow on a large triangle, and it then reads
// outside the texture, so large triangles are drawn in pieces. It copies some rectangles whole,
// but which it does cannot be told from here, so none are left whole.
void AddInSafePieces(std::vector<DrawVertex>& pieces, const DrawVertex& a, const DrawVertex& b,
                     const DrawVertex& c) {
    constexpr float LongestSafeSide = 256;
    const std::array sides{b.Position - a.Position, c.Position - b.Position,
                           a.Position - c.Position};
    if (std::ranges::none_of(
            sides, [](Vec2 side) { return std::hypot(side.x, side.y) > LongestSafeSide; })) {
        pieces.insert(pieces.end(), {a, b, c});
        return;
    }
    const DrawVertex ab = Midway(a, b), bc = Midway(b, c), ca = Midway(c, a);
    AddInSafePieces(pieces, a, ab, ca);
    AddInSafePieces(pieces, ab, b, bc);
    AddInSafePieces(pieces, ca, bc, c);
    AddInSafePieces(pieces, ab, bc, ca);
}

DrawVertex Between(const DrawVertex& a, const DrawVertex& b, float t) {
    const auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return {.Position = a.Position + (b.Position - a.Position) * t,
            .Tint = {mix(a.Tint.r, b.Tint.r), mix(a.Tint.g, b.Tint.g), mix(a.Tint.b, b.Tint.b),
                     mix(a.Tint.a, b.Tint.a)},
            .Uv = a.Uv + (b.Uv - a.Uv) * t};
}

// Only the part on the area is cut into pieces, so that a picture reaching far beyond the screen
// does not turn into thousands of them.
void AddClippedPieces(std::vector<DrawVertex>& pieces, const DrawVertex& a, const DrawVertex& b,
                      const DrawVertex& c, const Rect& area) {
    std::vector<DrawVertex> polygon{a, b, c}, cut;
    const auto clip = [&](auto along, float bound, bool keepsAbove) {
        const auto keeps = [&](const DrawVertex& v) {
            return keepsAbove ? along(v) >= bound : along(v) <= bound;
        };
        cut.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const DrawVertex& from = polygon[i];
            const DrawVertex& to = polygon[(i + 1) % polygon.size()];
            if (keeps(from)) cut.push_back(from);
            if (keeps(from) != keeps(to))
                cut.push_back(Between(from, to, (bound - along(from)) / (along(to) - along(from))));
        }
        std::swap(polygon, cut);
    };
    const auto x = [](const DrawVertex& v) { return v.Position.x; };
    const auto y = [](const DrawVertex& v) { return v.Position.y; };
    clip(x, area.x, true);
    clip(x, area.Max().x, false);
    clip(y, area.y, true);
    clip(y, area.Max().y, false);
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
        AddInSafePieces(pieces, polygon[0], polygon[i], polygon[i + 1]);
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
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(_renderer, &width, &height);
        Rect area{0, 0, static_cast<float>(width), static_cast<float>(height)};
        if (state.Clip) area = area.Intersection(*state.Clip);
        for (int i = 0; i + 2 < count; i += 3)
            AddClippedPieces(pieces, vertices[i], vertices[i + 1], vertices[i + 2], area);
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

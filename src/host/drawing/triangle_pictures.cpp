#include "host/drawing/triangle_pictures.h"

#include "host/drawing/shape_reading.h"
#include "host/drawing/triangle_drawing.h"

#include <SDL.h>

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Host {

using namespace Engine;

namespace {

// Past this, pictures are let go as soon as they are not shown. A reward's rays at 1080 x 1920 keep
// about 50 MB in their 30 pictures, beside the other windows' own.
constexpr std::int64_t MostBytes = 96 << 20;
// A triangle in a larger rectangle is always handed to the renderer.
constexpr std::int64_t LargestPixels = 4 << 20;
// A triangle is kept when it is shown again in a later paint within this many: long enough for a
// reward's rays, which turn in steps through a few angles, to show each angle again. One shown in
// several areas of a single paint is not kept for that: a large one turning smoothly would be drawn
// into a kept picture in every paint, at many times the cost of handing it over.
constexpr int SeenPaints = 120;
// Waiting pictures are written back together while the rectangle around them holds at most this
// many times their own pixels.
constexpr std::int64_t LargestSpread = 2;

// Where the renderer puts a vertex: on a whole pixel, truncated toward zero.
Vec2Int WholePixel(Vec2 position) {
    return {static_cast<int>(position.x), static_cast<int>(position.y)};
}

// What the renderer gives a pixel with the kept colour and alpha over the one there, the alpha in
// the fourth byte: the colour already multiplied by the alpha, and what shows through of the one
// there, each divided down. The four channels are worked out together, each in 16 bits of its own,
// where x / 255 is (x + 1 + x / 256) / 256 for every product of two bytes; the sum of the two parts
// is at most 255 in each.
std::uint32_t Blended(std::uint32_t kept, std::uint32_t under) {
    constexpr std::uint64_t Low = 0x00ff00ff00ff00ff, Ones = 0x0001000100010001;
    std::uint64_t spread = under;
    spread = (spread | spread << 16) & 0x0000ffff0000ffff;
    spread = (spread | spread << 8) & Low;
    const std::uint64_t product = spread * (255 - (kept >> 24));
    std::uint64_t through = ((product + Ones + ((product >> 8) & Low)) >> 8) & Low;
    through = (through | through >> 8) & 0x0000ffff0000ffff;
    through = (through | through >> 16) & 0xffffffff;
    return kept + static_cast<std::uint32_t>(through);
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

#if defined(__SSE2__)
// What shows through of four pixels `under`, each channel in 16 bits, below `over`'s alphas. Of a
// product of two bytes, x / 255 is the upper half of x * 0x8081 shifted down by 7: 0x8081 / 2^23
// errs from 1 / 255 by less than 1 / 255 of a unit up to 65025.
__m128i ShowingThrough(__m128i over, __m128i under) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(over, 0xff), 0xff);
    const __m128i product = _mm_mullo_epi16(under, _mm_sub_epi16(_mm_set1_epi16(255), alpha));
    return _mm_srli_epi16(_mm_mulhi_epu16(product, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// The blend of `BlendRowPlainly` of four pixels: four clear ones are passed over, and four opaque
// ones are copied.
inline void BlendFour(const std::uint32_t* from, std::uint32_t* to, __m128i shown,
                      bool isAdditive) {
    const __m128i zero = _mm_setzero_si128(), alphas = _mm_set1_epi32(static_cast<int>(0xff000000));
    const __m128i over = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i isClear = _mm_cmpeq_epi32(over, zero);
    if (_mm_movemask_epi8(isClear) == 0xffff) return;
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    __m128i drawn;
    if (isAdditive) {
        drawn = _mm_or_si128(_mm_andnot_si128(alphas, _mm_adds_epu8(over, under)),
                             _mm_and_si128(alphas, under));
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(over, alphas), alphas)) == 0xffff) {
        drawn = over;
    } else {
        drawn = _mm_add_epi8(
            over,
            _mm_packus_epi16(
                ShowingThrough(_mm_unpacklo_epi8(over, zero), _mm_unpacklo_epi8(under, zero)),
                ShowingThrough(_mm_unpackhi_epi8(over, zero), _mm_unpackhi_epi8(under, zero))));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_or_si128(_mm_and_si128(isClear, under),
                                  _mm_andnot_si128(isClear, _mm_and_si128(drawn, shown))));
}

// Four at a time, and the last one to three padded with clear pixels, which leave what is under
// them.
void BlendFours(const std::uint32_t* from, std::uint32_t* to, int count, std::uint32_t shownBits,
                bool isAdditive) {
    const __m128i shown = _mm_set1_epi32(static_cast<int>(shownBits));
    int x = 0;
    for (; x + 4 <= count; x += 4) BlendFour(from + x, to + x, shown, isAdditive);
    const int left = count - x;
    if (left == 0) return;
    std::array<std::uint32_t, 4> over{}, under{};
    std::copy_n(from + x, left, over.begin());
    std::copy_n(to + x, left, under.begin());
    BlendFour(over.data(), under.data(), shown, isAdditive);
    std::copy_n(under.begin(), left, to + x);
}
#endif

// The output's own format where its channels lie in the bytes where they lie in ARGB8888 or
// ABGR8888, so that reading its pixels and writing them back are copies; ARGB8888 otherwise.
Uint32 WorkingFormat(SDL_Renderer* renderer, const SDL_Surface* output) {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
    else if (output)
        format = output->format->format;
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

std::int64_t PixelsOf(const SDL_Rect& rect) {
    return static_cast<std::int64_t>(rect.w) * static_cast<std::int64_t>(rect.h);
}

SDL_Rect AsSdl(const PixelRect& rect) { return {rect.x, rect.y, rect.Width, rect.Height}; }
PixelRect AsPixelRect(const SDL_Rect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

// The texels of a streaming texture, where the software renderer keeps them, while it lives.
class TexelsLocked {
public:
    explicit TexelsLocked(SDL_Texture* texture) {
        Uint32 format = 0;
        int access = 0;
        Vec2Int size;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_QueryTexture(texture, &format, &access, &size.x, &size.y) != 0 ||
            access != SDL_TEXTUREACCESS_STREAMING ||
            SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
            return;
        _texture = texture;
        _sheet = {static_cast<std::uint32_t*>(pixels), pitch / 4, size, format};
    }
    TexelsLocked(const TexelsLocked&) = delete;
    ~TexelsLocked() {
        if (_texture) SDL_UnlockTexture(_texture);
    }
    const PixelSheet* Sheet() const { return _texture ? &_sheet : nullptr; }

private:
    SDL_Texture* _texture = nullptr;
    PixelSheet _sheet;
};

// Keeps the renderer's clip across drawing into another target, which lets go of it.
class KeptClip {
public:
    explicit KeptClip(SDL_Renderer* renderer)
        : _renderer(renderer), _isClipped(SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
        SDL_RenderGetClipRect(renderer, &_clip);
    }
    KeptClip(const KeptClip&) = delete;
    ~KeptClip() { SDL_RenderSetClipRect(_renderer, _isClipped ? &_clip : nullptr); }

private:
    SDL_Renderer* _renderer;
    bool _isClipped;
    SDL_Rect _clip{};
};

} // namespace

// Leaves the pixels under clear ones as they are, and cuts the others to `shownBits`.
void TrianglePictures::BlendRowPlainly(const std::uint32_t* from, std::uint32_t* to, int count,
                                       std::uint32_t shownBits, bool isAdditive) {
    for (int x = 0; x < count; ++x) {
        const std::uint32_t over = from[x];
        if (over == 0) continue;
        if (isAdditive)
            to[x] = Added(over, to[x]) & shownBits;
        else
            to[x] = (over >> 24 == 255 ? over : Blended(over, to[x])) & shownBits;
    }
}

void TrianglePictures::BlendRow(const std::uint32_t* from, std::uint32_t* to, int count,
                                std::uint32_t shownBits, bool isAdditive) {
#if defined(__SSE2__)
    BlendFours(from, to, count, shownBits, isAdditive);
#else
    BlendRowPlainly(from, to, count, shownBits, isAdditive);
#endif
}

std::size_t TrianglePictures::HashOf(const Key& key) {
    std::size_t hash = (static_cast<std::size_t>(key.Texture) * 31 + key.Format) * 7 +
                       static_cast<std::size_t>(key.Count);
    for (const Pixel tint : key.Tints) {
        hash = hash * 1000003 ^ (std::size_t{tint.r} | std::size_t{tint.g} << 8 |
                                 std::size_t{tint.b} << 16 | std::size_t{tint.a} << 24);
    }
    for (const int value : key.Corners) hash = hash * 1000003 ^ static_cast<std::size_t>(value);
    return hash;
}

TrianglePictures::TrianglePictures(SDL_Renderer* renderer) : _renderer(renderer) {}

TrianglePictures::~TrianglePictures() { Clear(); }

void TrianglePictures::Paint(int texture, SDL_Texture* picture, Vec2Int textureSize,
                             const DrawVertex* vertices, int count, bool isAdditive,
                             const SDL_Rect& clip, Recall* recall) {
    ForgetChangedTexels();
    const Uint32 working = WorkingFormat(_renderer, _output);
    if (KeptFormat(working) != _keptFormat) {
        _keptFormat = KeptFormat(working);
        ++_era;
    }
    Key key{.Hash = 0,
            .Texture = texture,
            .Format = _keptFormat,
            .Count = count,
            .Tints = {},
            .Corners = {}};
    Vec2Int min = WholePixel(vertices[0].Position), max = min;
    for (int i = 1; i < count; ++i) {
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
    if (PixelsOf(bounds) > LargestPixels) {
        HandOver(texture, picture, vertices, count, isAdditive, clip);
        return;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const DrawVertex& vertex = vertices[i];
        const Vec2Int at = WholePixel(vertex.Position);
        key.Tints[i] = vertex.Tint;
        key.Corners[i * 4] = at.x - min.x;
        key.Corners[i * 4 + 1] = at.y - min.y;
        key.Corners[i * 4 + 2] = static_cast<int>(vertex.Uv.x * static_cast<float>(textureSize.x));
        key.Corners[i * 4 + 3] = static_cast<int>(vertex.Uv.y * static_cast<float>(textureSize.y));
    }
    key.Hash = HashOf(key);
    Entry* entry = nullptr;
    if (recall && recall->Entry && recall->Era == _era) {
        // Not let go since, so still in the map.
        Entry* recalled = static_cast<Entry*>(const_cast<void*>(recall->Entry));
        if (recall->IsOwn || recalled->first == key) entry = recalled;
    }
    if (entry) {
        entry->second.IsUsed = true;
    } else if (Entry* found = Lookup(key)) {
        found->second.IsUsed = true;
        entry = found;
    } else if (WasSeenBefore(key.Hash)) {
        entry = Find(key, picture, vertices);
    }
    if (recall && entry) *recall = {entry, _era, true};
    const Kept* kept = entry ? &entry->second : nullptr;
    if (!kept) {
        HandOver(texture, picture, vertices, count, isAdditive, clip);
        return;
    }

    if (!_waiting.empty()) {
        const SDL_Rect bounds = AsSdl(_waitingBounds);
        SDL_Rect around;
        SDL_UnionRect(&bounds, &shown, &around);
        if (working != _waitingFormat ||
            PixelsOf(around) > LargestSpread * (_waitingPixels + PixelsOf(shown))) {
            Flush();
        } else {
            _waitingBounds = AsPixelRect(around);
        }
    }
    if (_waiting.empty()) {
        _waitingBounds = AsPixelRect(shown);
        _waitingPixels = 0;
        _waitingFormat = working;
    }
    _waitingPixels += PixelsOf(shown);
    _waiting.push_back({kept, AsPixelRect(shown), min, isAdditive});
    Prefetch(*kept);
}

// The output is read once for all the waiting pictures, each blended in turn where it is shown, as
// the renderer would blend it onto what the ones before left, and written back once. Nothing else
// is drawn in between, so each pixel goes through the same blends in the same order as when each
// picture reads and writes the output alone, also where pictures overlap, as triangles of one mesh
// do along their shared edges; the pixels around them are written back as they were read.
//
// Where the output's pixels can be reached, in the working format, they are blended in place once
// the renderer has drawn what it still has to.
void TrianglePictures::Flush() {
    if (_waiting.empty()) return;
    const SDL_Rect area = AsSdl(_waitingBounds);
    const Uint32 working = _waitingFormat;
    // Where the output has no alpha, the renderer leaves its fourth byte empty.
    const std::uint32_t shownBits = SDL_ISPIXELFORMAT_ALPHA(working) ? 0xffffffff : 0xffffff;
    if (_output && _output->format->format == working && !SDL_GetRenderTarget(_renderer)) {
        SDL_RenderFlush(_renderer);
        BlendWaiting(static_cast<std::uint32_t*>(_output->pixels), _output->pitch / 4, {0, 0},
                     shownBits);
        _waiting.clear();
        return;
    }
    _under.resize(static_cast<std::size_t>(PixelsOf(area)));
    if (SDL_RenderReadPixels(_renderer, &area, working, _under.data(), area.w * 4) != 0) {
        _waiting.clear();
        return;
    }
    BlendWaiting(_under.data(), area.w, {area.x, area.y}, shownBits);
    _waiting.clear();
    SDL_Texture* staging = Staging({area.w, area.h}, working);
    if (!staging) return;
    const SDL_Rect part{0, 0, area.w, area.h};
    SDL_UpdateTexture(staging, &part, _under.data(), area.w * 4);
    // The area may reach past the clip of the last picture's batch.
    const KeptClip clip(_renderer);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_RenderCopy(_renderer, staging, &part, &area);
}

// A kept picture is seldom still cached from the paint before, and its rows are short: asked for
// now, while the painter goes on to the next shapes, it is loaded all at once, before it is
// blended. A large one streams well enough by itself.
void TrianglePictures::Prefetch(const Kept& kept) {
    constexpr std::size_t Line = 64, MostBytes = 16 << 10;
    const auto fetch = [](const auto& items) {
        const std::size_t bytes = items.size() * sizeof(items[0]);
        if (bytes > MostBytes) return;
        const char* first = reinterpret_cast<const char*>(items.data());
        for (std::size_t at = 0; at < bytes; at += Line) __builtin_prefetch(first + at);
    };
    fetch(kept.Rows);
    fetch(kept.Pixels);
}

// Into pixels of the working format, `pitch` of them to a row, of which the first lies at `origin`
// in the output.
void TrianglePictures::BlendWaiting(std::uint32_t* pixels, int pitch, Vec2Int origin,
                                    std::uint32_t shownBits) const {
    for (const Waiting& waiting : _waiting) {
        const Kept& kept = *waiting.Picture;
        const SDL_Rect shown = AsSdl(waiting.Shown);
        // In the picture's own pixels.
        const int left = shown.x - waiting.At.x, right = left + shown.w;
        for (int y = shown.y; y < shown.y + shown.h; ++y) {
            const int row = y - waiting.At.y;
            const Row& line = kept.Rows[static_cast<std::size_t>(row)];
            const int from = std::max(left, line.First), to = std::min(right, line.End);
            if (from >= to) continue;
            BlendRow(kept.Pixels.data() + line.At + static_cast<std::size_t>(from - line.First),
                     pixels + static_cast<std::size_t>(y - origin.y) * pitch +
                         (waiting.At.x + from - origin.x),
                     to - from, shownBits, waiting.IsAdditive);
        }
    }
}

void TrianglePictures::EndPaint() { ++_paints; }

// A place for each of the hash's low bits, told apart by its high ones: a triangle whose place
// another took since is only drawn once more before it is kept, and nothing is made or let go for
// the hundred new ones that the figures' turning limbs bring in every paint.
bool TrianglePictures::WasSeenBefore(std::size_t hash) {
    if (_seen.empty()) _seen.assign(SeenPlaces, {0, Unseen});
    Seen& seen = _seen[hash & (SeenPlaces - 1)];
    const auto mark = static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
    const bool isBefore =
        seen.Mark == mark && seen.Paint < _paints && seen.Paint >= _paints - SeenPaints;
    if (!isBefore) seen = {mark, _paints};
    return isBefore;
}

// As the renderer draws them, each triangle alone, which takes no two together for a copy: by the
// painter itself where it reaches the output's pixels, after what the renderer still has to draw.
void TrianglePictures::HandOver(int texture, SDL_Texture* picture, const DrawVertex* vertices,
                                int count, bool isAdditive, const SDL_Rect& clip) {
    Flush();
    const TexelsLocked texels(picture);
    const std::optional<PixelSheet> output = ReachedOutput();
    const bool isDrawnHere = texels.Sheet() && output &&
                             TriangleDrawing::CanDraw(texels.Sheet()->Format, output->Format);
    if (isDrawnHere) SDL_RenderFlush(_renderer);
    bool isHandedOver = false;
    for (int first = 0; first + 2 < count; first += 3) {
        const DrawVertex* triangle = vertices + first;
        if (isDrawnHere && !isHandedOver &&
            DrawAnew(texture, *texels.Sheet(), triangle, isAdditive, AsPixelRect(clip), *output))
            continue;
        // What follows is drawn after it.
        if (isDrawnHere) isHandedOver = true;
        SDL_RenderSetClipRect(_renderer, &clip);
        SDL_SetTextureBlendMode(picture, isAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(picture, 255, 255, 255);
        SDL_SetTextureAlphaMod(picture, 255);
        constexpr int stride = sizeof(DrawVertex);
        SDL_RenderGeometryRaw(_renderer, picture, &triangle->Position.x, stride,
                              reinterpret_cast<const SDL_Color*>(&triangle->Tint), stride,
                              &triangle->Uv.x, stride, 3, nullptr, 0, 0);
    }
}

// The output's pixels where the renderer draws with no target, no viewport and no scale of its
// own.
std::optional<PixelSheet> TrianglePictures::ReachedOutput() const {
    if (!_output || SDL_GetRenderTarget(_renderer)) return std::nullopt;
    SDL_Rect viewport;
    SDL_RenderGetViewport(_renderer, &viewport);
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
    if (viewport.x != 0 || viewport.y != 0 || viewport.w != _output->w ||
        viewport.h != _output->h || scaleX != 1 || scaleY != 1)
        return std::nullopt;
    return PixelSheet{static_cast<std::uint32_t*>(_output->pixels),
                      _output->pitch / 4,
                      {_output->w, _output->h},
                      _output->format->format};
}

// Drawn onto nothing: blending onto a transparent black pixel leaves the colour multiplied by the
// alpha, and the alpha.
TrianglePictures::Entry* TrianglePictures::Find(const Key& key, SDL_Texture* picture,
                                                const DrawVertex* vertices) {
    Vec2Int size;
    for (int i = 0; i < key.Count; ++i) {
        size = {std::max(size.x, key.Corners[static_cast<std::size_t>(i) * 4]),
                std::max(size.y, key.Corners[static_cast<std::size_t>(i) * 4 + 1])};
    }
    std::array<DrawVertex, 6> placed;
    PixelRect texels{key.Corners[2], key.Corners[3], 0, 0};
    int texelsRight = texels.x, texelsBottom = texels.y;
    for (std::size_t i = 0; i < static_cast<std::size_t>(key.Count); ++i) {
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

    Kept kept{.Size = size, .Texels = texels, .Pixels = {}};
    // Drawn into pixels kept from one picture to the next, and its rows' parts that are not clear
    // moved into one block of their size.
    _drawn.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), 0);
    const std::span<const DrawVertex> triangles(placed.data(), static_cast<std::size_t>(key.Count));
    if (!DrawHere(key.Texture, picture, triangles, {_drawn.data(), size.x, size, key.Format}) &&
        !DrawByRenderer(picture, triangles, {_drawn.data(), size.x, size, key.Format}))
        return nullptr;
    kept.Rows.reserve(static_cast<std::size_t>(size.y));
    std::size_t shown = 0;
    for (auto row = _drawn.begin(); row != _drawn.end(); row += size.x) {
        const auto isShown = [](std::uint32_t pixel) { return pixel != 0; };
        const auto first = std::find_if(row, row + size.x, isShown);
        const auto last = std::find_if(std::make_reverse_iterator(row + size.x),
                                       std::make_reverse_iterator(first), isShown);
        kept.Rows.push_back(
            {static_cast<int>(first - row), static_cast<int>(last.base() - row), shown});
        shown += static_cast<std::size_t>(last.base() - first);
    }
    kept.Pixels.resize(shown);
    auto row = _drawn.begin();
    for (const Row& line : kept.Rows) {
        std::copy(row + line.First, row + line.End,
                  kept.Pixels.begin() + static_cast<std::ptrdiff_t>(line.At));
        row += size.x;
    }
    _bytes += static_cast<std::int64_t>(kept.Pixels.size()) * 4;
    if (_bytes > MostBytes) DropUnused(false);
    Entry* entry = &*_kept.emplace(key, std::move(kept)).first;
    Index(entry);
    return entry;
}

// Blended onto clear pixels, each triangle in turn; false, leaving them to the renderer, where the
// painter cannot draw one of them.
bool TrianglePictures::DrawHere(int texture, SDL_Texture* picture,
                                std::span<const DrawVertex> triangles, const PixelSheet& onto) {
    const TexelsLocked texels(picture);
    if (!texels.Sheet() || !TriangleDrawing::CanDraw(texels.Sheet()->Format, onto.Format))
        return false;
    const PixelRect whole{0, 0, onto.Size.x, onto.Size.y};
    for (std::size_t first = 0; first + 2 < triangles.size(); first += 3) {
        if (!DrawAnew(texture, *texels.Sheet(), &triangles[first], false, whole, onto)) {
            std::fill_n(onto.Pixels, static_cast<std::size_t>(onto.Size.x) * onto.Size.y, 0);
            return false;
        }
    }
    return true;
}

bool TrianglePictures::DrawAnew(int texture, const PixelSheet& texels, const DrawVertex* triangle,
                                bool isAdditive, const PixelRect& clip, const PixelSheet& onto) {
    TriangleDrawing::Prepared prepared;
    if (!TriangleDrawing::Prepare(texels, triangle, isAdditive, onto.Format, prepared))
        return false;
    if (prepared.Area == 0) return true;
    const PixelRect& read = prepared.Texels;
    if (const PixelSheet copy = _copies.Of(texture, texels, read); copy.Pixels)
        TriangleDrawing::Draw(prepared, copy, {read.x, read.y}, clip, onto);
    else
        TriangleDrawing::Draw(prepared, texels, {}, clip, onto);
    return true;
}

// Into a target texture of their own, read back.
bool TrianglePictures::DrawByRenderer(SDL_Texture* picture, std::span<const DrawVertex> triangles,
                                      const PixelSheet& onto) {
    SDL_Texture* target = SDL_CreateTexture(_renderer, onto.Format, SDL_TEXTUREACCESS_TARGET,
                                            onto.Size.x, onto.Size.y);
    if (!target) return false;
    int read = -1;
    {
        const KeptClip clip(_renderer);
        SDL_Texture* before = SDL_GetRenderTarget(_renderer);
        SDL_SetRenderTarget(_renderer, target);
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(picture, 255, 255, 255);
        SDL_SetTextureAlphaMod(picture, 255);
        constexpr int stride = sizeof(DrawVertex);
        for (std::size_t first = 0; first + 2 < triangles.size(); first += 3) {
            const DrawVertex* triangle = &triangles[first];
            SDL_RenderGeometryRaw(_renderer, picture, &triangle->Position.x, stride,
                                  reinterpret_cast<const SDL_Color*>(&triangle->Tint), stride,
                                  &triangle->Uv.x, stride, 3, nullptr, 0, 0);
        }
        read = SDL_RenderReadPixels(_renderer, nullptr, onto.Format, onto.Pixels, onto.Pitch * 4);
        SDL_SetRenderTarget(_renderer, before);
    }
    SDL_DestroyTexture(target);
    return read == 0;
}

TrianglePictures::Entry* TrianglePictures::Lookup(const Key& key) const {
    if (_index.empty()) return nullptr;
    const std::size_t mask = _index.size() - 1;
    for (std::size_t at = key.Hash & mask;; at = (at + 1) & mask) {
        const auto [hash, entry] = _index[at];
        if (!entry) return nullptr;
        if (hash == key.Hash && entry->first == key) return entry;
    }
}

void TrianglePictures::Index(Entry* entry) {
    if (_kept.size() * 2 > _index.size()) {
        Reindex();
        return;
    }
    const std::size_t mask = _index.size() - 1;
    std::size_t at = entry->first.Hash & mask;
    while (_index[at].second) at = (at + 1) & mask;
    _index[at] = {entry->first.Hash, entry};
}

void TrianglePictures::Reindex() {
    _index.assign(std::bit_ceil(std::max<std::size_t>(64, _kept.size() * 4)), {0, nullptr});
    for (Entry& entry : _kept) Index(&entry);
}

// One texture for every picture, large enough for the largest yet: the renderer copies from it
// before it is filled again.
SDL_Texture* TrianglePictures::Staging(Vec2Int size, Uint32 format) {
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

void TrianglePictures::TexelsChanged(int texture, const PixelRect& texels) {
    _changed.Add(texture, texels);
}

// What waits to be blended was found before the texels changed, and is written out first, as it
// would have been had each change been gone through at once.
void TrianglePictures::ForgetChangedTexels() {
    if (_changed.IsEmpty()) return;
    Flush();
    if (std::erase_if(_kept, [&](const auto& entry) {
            if (!_changed.Meets(entry.first.Texture, entry.second.Texels)) return false;
            _bytes -= static_cast<std::int64_t>(entry.second.Pixels.size()) * 4;
            return true;
        }) != 0) {
        ++_era;
        Reindex();
    }
    _changed.ForEach(
        [&](int texture, const PixelRect& texels) { _copies.Changed(texture, texels); });
    _changed.Clear();
}

void TrianglePictures::DropUnused(bool isEnd) {
    ForgetChangedTexels();
    if (isEnd) {
        Flush();
        _copies.DropUnused();
    }
    const std::uint32_t era = _era;
    for (auto entry = _kept.begin(); entry != _kept.end();) {
        Kept& kept = entry->second;
        if (isEnd ? std::exchange(kept.IsUsed, false) : kept.IsUsed) {
            ++entry;
            continue;
        }
        _bytes -= static_cast<std::int64_t>(kept.Pixels.size()) * 4;
        entry = _kept.erase(entry);
        ++_era;
    }
    if (_era != era) Reindex();
}

void TrianglePictures::Clear() {
    _waiting.clear();
    _seen.clear();
    _kept.clear();
    _index.clear();
    _changed.Clear();
    _copies.Clear();
    ++_era;
    _bytes = 0;
    if (_staging) SDL_DestroyTexture(_staging);
    _staging = nullptr;
    _stagingSize = {};
}

} // namespace Host

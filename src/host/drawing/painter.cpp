#include "host/drawing/painter.h"

#include "engine/base/process.h"
#include "engine/widgets/input/screen.h"
#include "host/drawing/font_library.h"
#include "host/drawing/plain_blits.h"
#include "host/drawing/sdl_surface.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>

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
bool IsSafe(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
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
    return isUpright
               ? (IsSameTint(a, b) && IsSameTint(b, c)) || area <= LargestSafeGradient
               : !anySide([](Vec2 side) { return std::hypot(side.x, side.y) > LongestSafeSide; });
}

void AddInSafePieces(std::vector<DrawVertex>& pieces, const DrawVertex& a, const DrawVertex& b,
                     const DrawVertex& c) {
    if (IsSafe(a, b, c)) {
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

// Scaled copies that have not been drawn for this many paints are dropped. Small ones are kept far
// longer: the frames of a box or an icon that a tween scales come back at the same sizes each time
// it plays, as the bubbles of the inn pop up every few seconds, and they take little memory.
constexpr int ScaledLifetime = 120;
constexpr int SmallScaledLifetime = 3600;
constexpr std::int64_t LargestSmallScaledPixels = 64 * 64;
constexpr std::int64_t MostScaledBytes = 256 << 20;
// Larger scaled copies would take too much memory; the renderer scales such pictures itself.
constexpr std::int64_t LargestScaledPixels = 8 << 20;

bool IsSameVertex(const DrawVertex& a, const DrawVertex& b) {
    return a.Position == b.Position && a.Uv == b.Uv && a.Tint == b.Tint;
}

SDL_Rect ToSdl(const PixelRect& rect) { return {rect.x, rect.y, rect.Width, rect.Height}; }
SDL_FRect ToSdl(const Rect& rect) { return {rect.x, rect.y, rect.Width, rect.Height}; }

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() ? b : a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.Width, b.x + b.Width) - left,
            std::max(a.y + a.Height, b.y + b.Height) - top};
}

// A vertex as the software renderer tells them apart: by the place where it was handed in,
// except that one equal to a vertex of the triangle before it counts as that one.
struct Seen {
    int Id;
    DrawVertex Vertex;
};
using Triangle = std::array<Seen, 3>;

// The corners of the rectangle that the renderer sees in a triangle and the one before it, when
// it sees one: upper left, lower right, and the third corner of each.
struct Corners {
    const Seen *UpperLeft, *LowerRight, *Third, *ThirdBefore;
};

// As the renderer decides it: the two share two vertices, and the current one has a right angle
// at a third corner that the one before also has a vertex at.
std::optional<Corners> RectangleOf(const Triangle& before, const Triangle& now) {
    const int shared = static_cast<int>(std::ranges::count_if(before, [&](const Seen& seen) {
        return std::ranges::any_of(now, [&](const Seen& other) { return other.Id == seen.Id; });
    }));
    if (shared != 2) return std::nullopt;
    const Vec2 p0 = now[0].Vertex.Position, p1 = now[1].Vertex.Position,
               p2 = now[2].Vertex.Position;
    const Seen* upperLeft = p0.x <= p1.x && p0.y <= p1.y
                                ? (p0.x <= p2.x && p0.y <= p2.y ? &now[0] : &now[2])
                                : (p1.x <= p2.x && p1.y <= p2.y ? &now[1] : &now[2]);
    const Seen* lowerRight = p0.x >= p1.x && p0.y >= p1.y
                                 ? (p0.x >= p2.x && p0.y >= p2.y ? &now[0] : &now[2])
                                 : (p1.x >= p2.x && p1.y >= p2.y ? &now[1] : &now[2]);
    const auto third = [&](const Triangle& triangle) {
        for (const Seen& seen : triangle) {
            if (seen.Id != upperLeft->Id && seen.Id != lowerRight->Id) return &seen;
        }
        return &triangle[2];
    };
    const Corners corners{upperLeft, lowerRight, third(now), third(before)};
    const Vec2 min = upperLeft->Vertex.Position, max = lowerRight->Vertex.Position;
    for (const Seen* corner : {corners.Third, corners.ThirdBefore}) {
        const Vec2 at = corner->Vertex.Position;
        if (!((min.x == at.x && max.y == at.y) || (min.y == at.y && max.x == at.x)))
            return std::nullopt;
        if (corner->Vertex.Tint != upperLeft->Vertex.Tint) return std::nullopt;
    }
    if (lowerRight->Vertex.Tint != upperLeft->Vertex.Tint) return std::nullopt;
    return corners;
}

// The rectangle is the two triangles together only when they meet along its diagonal and each
// has a corner of its own; otherwise the renderer would fill in what neither covers and leave
// out what one does, so they are drawn as triangles.
bool IsWhole(const Corners& corners, const Triangle& before) {
    const auto has = [&](const Seen* corner) {
        return std::ranges::any_of(before, [&](const Seen& seen) { return seen.Id == corner->Id; });
    };
    return has(corners.UpperLeft) && has(corners.LowerRight) &&
           corners.Third->Vertex.Position != corners.ThirdBefore->Vertex.Position;
}

// Whether two rectangles meet, as the renderer tests where a copy goes against its output.
bool Meet(const SDL_FRect& a, const SDL_FRect& b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return false;
    const float left = std::max(a.x, b.x), right = std::min(a.x + a.w, b.x + b.w);
    const float top = std::max(a.y, b.y), bottom = std::min(a.y + a.h, b.y + b.h);
    return left < right && top < bottom;
}

// The renderer's reading of a batch's triangles, one after another: it holds each until the next
// shows whether the two make a rectangle.
class Reading {
public:
    // What became of the triangle held before the last one taken.
    enum class Turn {
        Held,
        Alone,
        Together,
        // Alone, though the renderer would have taken it together with the next.
        Mended
    };

    Turn Take(const DrawVertex* triangle) {
        Triangle now;
        for (std::size_t k = 0; k < 3; ++k) {
            now[k] = {_nextId++, triangle[k]};
            if (!_isHolding) continue;
            const auto same = std::ranges::find_if(
                _held, [&](const Seen& seen) { return IsSameVertex(seen.Vertex, now[k].Vertex); });
            if (same != _held.end()) now[k] = *same;
        }
        if (!std::exchange(_isHolding, true)) {
            _held = now;
            return Turn::Held;
        }
        _before = _held;
        _held = now;
        const std::optional<Corners> corners = RectangleOf(_before, now);
        if (!corners) return Turn::Alone;
        if (!IsWhole(*corners, _before)) return Turn::Mended;
        _corners = {&_held[static_cast<std::size_t>(corners->UpperLeft - now.data())],
                    &_held[static_cast<std::size_t>(corners->LowerRight - now.data())]};
        _isHolding = false;
        return Turn::Together;
    }

    // After `Alone` or `Mended`.
    const Triangle& Before() const { return _before; }
    // After `Together`, the rectangle's upper left and lower right corners.
    const DrawVertex& UpperLeft() const { return _corners.first->Vertex; }
    const DrawVertex& LowerRight() const { return _corners.second->Vertex; }
    // The last triangle, still held at the end of the batch.
    const Triangle* Held() const { return _isHolding ? &_held : nullptr; }

private:
    Triangle _held{}, _before{};
    std::pair<const Seen*, const Seen*> _corners;
    bool _isHolding = false;
    int _nextId = 0;
};

// A mirrored picture that the renderer draws as two triangles: two halves of an upright rectangle,
// as the frame builder makes a quad, of one tint, whose texels run the other way along one side at
// least, and whose corners come in an order in which the renderer does not see the rectangle.
// Drawing triangles costs several times more than copying, and mirrored pictures walk about the
// inn, so such a pair is drawn once and kept (see `TrianglePictures`).
bool IsMirroredPair(const DrawVertex* vertices) {
    if (!IsSameVertex(vertices[0], vertices[3]) || !IsSameVertex(vertices[2], vertices[4]))
        return false;
    const std::array corners{&vertices[0], &vertices[1], &vertices[2], &vertices[5]};
    Vec2 min = vertices[0].Position, max = min;
    for (const DrawVertex* corner : corners) {
        if (corner->Tint != vertices[0].Tint) return false;
        min = {std::min(min.x, corner->Position.x), std::min(min.y, corner->Position.y)};
        max = {std::max(max.x, corner->Position.x), std::max(max.y, corner->Position.y)};
    }
    if (!(min.x < max.x && min.y < max.y)) return false;
    std::array<std::optional<float>, 4> uvs; // At the left, right, top and bottom edges.
    int seen = 0;
    for (const DrawVertex* corner : corners) {
        const Vec2 at = corner->Position;
        if ((at.x != min.x && at.x != max.x) || (at.y != min.y && at.y != max.y)) return false;
        const bool isRight = at.x == max.x, isBottom = at.y == max.y;
        seen |= 1 << (isRight * 2 + isBottom);
        std::optional<float>& u = uvs[isRight ? 1 : 0];
        std::optional<float>& v = uvs[isBottom ? 3 : 2];
        if ((u && *u != corner->Uv.x) || (v && *v != corner->Uv.y)) return false;
        u = corner->Uv.x;
        v = corner->Uv.y;
    }
    if (seen != 0b1111 || (*uvs[0] <= *uvs[1] && *uvs[2] <= *uvs[3])) return false;
    if (!IsSafe(vertices[0], vertices[1], vertices[2]) ||
        !IsSafe(vertices[3], vertices[4], vertices[5]))
        return false;
    Reading reading;
    reading.Take(vertices);
    return reading.Take(vertices + 3) != Reading::Turn::Together;
}

// Where the renderer scales a copy that lies inside its output and reaches past the clip: it cuts
// both the texels and the pixels to the clip in proportion, and rounds each, which scales the part
// that shows a little differently from the whole.
struct CutCopy {
    SDL_Rect From, To;
};

// Along one axis, the texels from `From0` to `From1` going to the pixels from `To0` to `To1`.
struct CutSpan {
    double From0, From1, To0, To1;

    CutSpan(int from, int fromLength, int to, int toLength, int textureSide, int clip,
            int clipLength) {
        const double scale = static_cast<double>(toLength) / fromLength;
        From0 = from, From1 = From0 + fromLength, To0 = to, To1 = To0 + toLength;
        if (From0 < 0) To0 -= From0 * scale, From0 = 0;
        if (From1 > textureSide) To1 -= (From1 - textureSide) * scale, From1 = textureSide;
        To0 -= clip, To1 -= clip;
        if (To0 < 0) From0 -= To0 / scale, To0 = 0;
        if (To1 > clipLength) From1 -= (To1 - clipLength) / scale, To1 = clipLength;
        To0 += clip, To1 += clip;
    }
};

CutCopy CutToClip(const SDL_Rect& from, const SDL_Rect& to, Vec2Int textureSize,
                  const SDL_Rect& clip) {
    const CutSpan x(from.x, from.w, to.x, to.w, textureSize.x, clip.x, clip.w);
    const CutSpan y(from.y, from.h, to.y, to.h, textureSize.y, clip.y, clip.h);
    const auto whole = [](double value) { return static_cast<int>(std::round(value)); };
    CutCopy cut{
        {whole(x.From0), whole(y.From0), whole(x.From1 - x.From0), whole(y.From1 - y.From0)},
        {whole(x.To0), whole(y.To0), whole(x.To1 - x.To0), whole(y.To1 - y.To0)}};
    const SDL_Rect texture{0, 0, textureSize.x, textureSize.y};
    if (!SDL_IntersectRect(&texture, &cut.From, &cut.From)) cut.From = {};
    if (!SDL_IntersectRect(&clip, &cut.To, &cut.To)) cut.To = {};
    return cut;
}

// What the software renderer's pixels depend on, and so what a shape is signed by. It puts each
// vertex of a triangle on whole pixels and whole texels, truncated toward zero, and wraps the
// texture around when a texture coordinate lies outside it; a copy goes to `(int)x`, `(int)y`,
// `(int)w`, `(int)h` of its rectangle, and a fill too, at least a pixel wide and high. A triangle
// touches the pixels from its least whole corner up to its greatest, which it leaves out; a copy
// or a fill, the pixels of its whole rectangle, however it scales. Nothing else of the fractions
// shows.
int Truncated(float value) {
    // As the processor truncates: what does not fit becomes the least integer.
    constexpr float Limit = 2147483648.0f;
    return value > -Limit && value < Limit ? static_cast<int>(value)
                                           : std::numeric_limits<int>::min();
}

struct WholeVertex {
    int x, y, u, v;

    WholeVertex(const DrawVertex& vertex, Vec2Int textureSize)
        : x(Truncated(vertex.Position.x)), y(Truncated(vertex.Position.y)),
          u(Truncated(vertex.Uv.x * static_cast<float>(textureSize.x))),
          v(Truncated(vertex.Uv.y * static_cast<float>(textureSize.y))) {}
};

bool IsWrapped(const DrawVertex& vertex) {
    return vertex.Uv.x < 0 || vertex.Uv.y < 0 || vertex.Uv.x > 1 || vertex.Uv.y > 1;
}

void Add(Signer& signer, const WholeVertex& whole, const DrawVertex& vertex) {
    signer.Add(whole.x, whole.y);
    signer.Add(whole.u, whole.v);
    signer.Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(vertex.Tint)) |
               static_cast<std::uint64_t>(IsWrapped(vertex)) << 32);
}

// Between whole pixels or texels, from `min` up to `max`, which it leaves out; in 64 bits, since
// the corners may lie anywhere.
PixelRect Between(std::int64_t minX, std::int64_t minY, std::int64_t maxX, std::int64_t maxY,
                  const PixelRect& bounds) {
    const std::int64_t left = std::max<std::int64_t>(minX, bounds.x);
    const std::int64_t top = std::max<std::int64_t>(minY, bounds.y);
    const std::int64_t right = std::min<std::int64_t>(maxX, bounds.x + bounds.Width);
    const std::int64_t bottom = std::min<std::int64_t>(maxY, bounds.y + bounds.Height);
    if (left >= right || top >= bottom) return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

} // namespace

// A triangle drawn alone: its whole vertices, tints and wrapping; it reads the texels between its
// least and greatest, or any when it wraps. A vertex that is not a number is not drawn.
void Painter::SignTriangle(Shape& shape, std::uint64_t state, const DrawVertex* triangle,
                           Vec2Int textureSize, const PixelRect& bounds) {
    Signer signer{state};
    signer.Add(static_cast<std::uint64_t>(Shape::Form::Triangle));
    std::int64_t minX = std::numeric_limits<std::int64_t>::max(), minY = minX;
    std::int64_t maxX = std::numeric_limits<std::int64_t>::min(), maxY = maxX;
    int minU = std::numeric_limits<int>::max(), minV = minU;
    int maxU = std::numeric_limits<int>::min(), maxV = maxU;
    bool isWrapped = false;
    for (int i = 0; i < 3; ++i) {
        const DrawVertex& vertex = triangle[i];
        if (vertex.Position.x != vertex.Position.x || vertex.Position.y != vertex.Position.y) {
            shape.Reach = {};
            return;
        }
        const WholeVertex whole(vertex, textureSize);
        Add(signer, whole, vertex);
        minX = std::min<std::int64_t>(minX, whole.x), maxX = std::max<std::int64_t>(maxX, whole.x);
        minY = std::min<std::int64_t>(minY, whole.y), maxY = std::max<std::int64_t>(maxY, whole.y);
        minU = std::min(minU, whole.u), maxU = std::max(maxU, whole.u);
        minV = std::min(minV, whole.v), maxV = std::max(maxV, whole.v);
        isWrapped |= IsWrapped(vertex) || vertex.Uv.x != vertex.Uv.x || vertex.Uv.y != vertex.Uv.y;
    }
    shape.Reach = Between(minX, minY, maxX, maxY, bounds);
    shape.Signature = signer.Sum;
    shape.Texels = isWrapped ? PixelRect{0, 0, textureSize.x, textureSize.y}
                             : PixelRect{minU, minV, maxU - minU + 1, maxV - minV + 1};
}

// A copy or a fill: where it goes, in whole pixels, its texels, flip and tint. A mirrored copy is
// signed by its corners too, whole, as the two triangles that it stands for, and reaches the pixels
// that they would: it may be drawn as those.
void Painter::SignRectangle(Shape& shape, std::uint64_t state, const DrawVertex& min,
                            const DrawVertex& max, Vec2Int textureSize, const PixelRect& bounds) {
    Signer signer{state};
    signer.Add(static_cast<std::uint64_t>(shape.Drawn) |
               static_cast<std::uint64_t>(shape.Flip) << 8 |
               static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(shape.Tint)) << 32);
    const PixelRect to{Truncated(shape.To.x), Truncated(shape.To.y), Truncated(shape.To.Width),
                       Truncated(shape.To.Height)};
    signer.Add(to);
    signer.Add(shape.From);
    shape.Texels = shape.From;
    if (shape.Drawn == Shape::Form::Fill) {
        shape.Signature = signer.Sum;
        shape.Reach = Between(to.x, to.y, std::int64_t{to.x} + std::max(to.Width, 1),
                              std::int64_t{to.y} + std::max(to.Height, 1), bounds);
        return;
    }
    shape.Reach =
        Between(to.x, to.y, std::int64_t{to.x} + to.Width, std::int64_t{to.y} + to.Height, bounds);
    if (shape.Flip != 0) {
        const WholeVertex upperLeft(min, textureSize), lowerRight(max, textureSize);
        Add(signer, upperLeft, min);
        Add(signer, lowerRight, max);
        shape.Reach = Union(shape.Reach,
                            Between(upperLeft.x, upperLeft.y, lowerRight.x, lowerRight.y, bounds));
    }
    shape.Signature = signer.Sum;
}

std::size_t Painter::ScaledKeyHash::operator()(const ScaledKey& key) const {
    std::size_t hash = 0;
    for (const int value :
         {key.Texture, key.X, key.Y, key.Width, key.Height, key.ToWidth, key.ToHeight, key.Flip})
        hash = hash * 1000003 ^ static_cast<std::size_t>(value);
    return hash;
}

Painter::Painter(SDL_Renderer* renderer, Atlas::Pace pace, SDL_Surface* output)
    : _renderer(renderer), _isSoftware(IsSoftware(renderer)), _givenOutput(output),
      _atlas(*this, pace) {}

Painter::~Painter() { DropTextures(); }

const DrawList& Painter::Prepare() {
    MeasureOutput();
    return _builder.Build(_outputSize);
}

void Painter::MeasureOutput() {
    SDL_GetRendererOutputSize(_renderer, &_outputSize.x, &_outputSize.y);
}

// The pixels that the software renderer draws onto while it has no target: a window's surface,
// which SDL hands out again and makes anew when the window changes size, or the surface that it
// was made for.
void Painter::ReachOutput() {
    SDL_Surface* output = nullptr;
    if (_isSoftware) {
        SDL_Window* window = SDL_RenderGetWindow(_renderer);
        output = window ? SDL_GetWindowSurface(window) : _givenOutput;
        if (output && (output->w != _outputSize.x || output->h != _outputSize.y ||
                       output->format->BytesPerPixel != 4 || SDL_MUSTLOCK(output)))
            output = nullptr;
    }
    _triangles.SetOutput(output);
    _plainOutput =
        output && CanBlitPlainly(SDL_PIXELFORMAT_RGBA32, output->format->format) ? output : nullptr;
}

void Painter::Paint() { Paint(Prepare()); }

void Painter::Paint(const DrawList& list) {
    MeasureOutput();
    ++_paints;
    _counts = {};
    FindShapes(list);
    ReachOutput();
    const PixelRect whole{0, 0, _outputSize.x, _outputSize.y};
    FindAreaShapes({&whole, 1});
    PaintArea(list, whole, _areaShapes.front());
    DropUnusedScaled();
}

const std::vector<PixelRect>& Painter::Repaint(bool keepsPixels) {
    return Repaint(Prepare(), keepsPixels);
}

// The software renderer's shapes are signed as they are found; any other renderer's triangles by
// their bytes.
const std::vector<PixelRect>& Painter::Repaint(const DrawList& list, bool keepsPixels) {
    MeasureOutput();
    _counts = {};
    if (_isSoftware) {
        _painted.clear();
        if (!_damage.Begin(list, _outputSize)) return _painted;
        FindShapes(list);
        for (const Shape& shape : _shapes) {
            _damage.Mark(shape.Reach, shape.Signature,
                         list.Batches()[static_cast<std::size_t>(shape.Batch)].State.Texture,
                         shape.Texels);
        }
        _painted = _damage.Gather();
    } else {
        _painted = _damage.Compare(list, _outputSize);
        if (!_painted.empty()) FindShapes(list);
    }
    if (_painted.empty()) return _painted;
    ++_paints;
    ReachOutput();
    if (!keepsPixels) _painted.assign(1, {0, 0, _outputSize.x, _outputSize.y});
    FindAreaShapes(_painted);
    for (std::size_t a = 0; a < _painted.size(); ++a) PaintArea(list, _painted[a], _areaShapes[a]);
    DropUnusedScaled();
    return _painted;
}

void Painter::PaintPlainly() {
    _builder.SetDropsHidden(false);
    const DrawList& list = Prepare();
    _builder.SetDropsHidden(true);
    PaintPlainly(list);
}

void Painter::PaintPlainly(const DrawList& list) {
    const Pixel background = list.Background();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(_renderer);
    for (const DrawBatch& batch : list.Batches()) {
        const DrawState& state = batch.State;
        const SDL_Rect clip = ToWholePixels(state.Clip.value_or(Rect{}));
        SDL_Texture* texture = _textures[state.Texture];
        if (!texture || (state.Clip && SDL_RectEmpty(&clip))) continue;
        SDL_RenderSetClipRect(_renderer, state.Clip ? &clip : nullptr);
        const DrawVertex* vertices = list.Vertices().data() + batch.First;
        if (!_isSoftware) {
            PaintTriangles(batch, vertices, batch.Count);
            continue;
        }
        _split.clear();
        for (int i = 0; i + 2 < batch.Count; i += 3)
            AddInSafePieces(_split, vertices[i], vertices[i + 1], vertices[i + 2]);
        // Handed over apart where the renderer would take two triangles together wrongly.
        Reading reading;
        int first = 0;
        const int count = static_cast<int>(_split.size());
        for (int i = 0; i < count; i += 3) {
            if (reading.Take(_split.data() + i) != Reading::Turn::Mended) continue;
            PaintTriangles(batch, _split.data() + first, i - first);
            first = i;
        }
        PaintTriangles(batch, _split.data() + first, count - first);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void Painter::ForgetTextures() {
    for (auto& [key, scaled] : _scaled) SDL_DestroyTexture(scaled.Texture);
    _scaled.clear();
    ++_scaledEra;
    _scaledBytes = 0;
    _triangles.Clear();
    _atlas.Clear();
    _damage.Forget();
    _lastRead.clear();
    _read.clear();
}

void Painter::FindShapes(const DrawList& list) {
    std::swap(_shapes, _lastShapes);
    std::swap(_pieces, _lastPieces);
    std::swap(_read, _lastRead);
    std::swap(_cleans, _lastCleans);
    _shapes.clear();
    _pieces.clear();
    _read.clear();
    _cleans.clear();
    if (_readSize != _outputSize) _lastRead.clear();
    const std::vector<DrawBatch>& batches = list.Batches();
    for (int b = 0; b < static_cast<int>(batches.size()); ++b) {
        const DrawBatch& batch = batches[static_cast<std::size_t>(b)];
        _read.push_back({batch, static_cast<int>(_shapes.size()), static_cast<int>(_pieces.size()),
                         static_cast<int>(_cleans.size())});
        if (!_textures[batch.State.Texture]) continue;
        if (_isSoftware) {
            if (!FindShapesAgain(b, list)) FindBatchShapes(b, list);
            continue;
        }
        _shapes.push_back({.Drawn = Shape::Form::Batch,
                           .Batch = b,
                           .First = batch.First,
                           .Reach = {0, 0, 1 << 30, 1 << 30}});
    }
    _readVertices = list.Vertices();
    _readSize = _outputSize;
}

Painter::ReadEnd Painter::LastReadEnd(std::size_t batch) const {
    if (batch + 1 < _lastRead.size()) {
        const ReadBatch& next = _lastRead[batch + 1];
        return {next.FirstShape, next.FirstPiece, next.FirstClean};
    }
    return {static_cast<int>(_lastShapes.size()), static_cast<int>(_lastPieces.size()),
            static_cast<int>(_lastCleans.size())};
}

// The shapes keep their batch, since batches are taken again only in the same place in the list;
// their triangles move with the others, and so do the clean places.
void Painter::TakeAgain(int fromShape, int fromPiece, int fromClean, const ReadEnd& to) {
    const int shapesMoved = static_cast<int>(_shapes.size()) - fromShape;
    const int piecesMoved = static_cast<int>(_pieces.size()) - fromPiece;
    const std::size_t firstTaken = _shapes.size();
    _shapes.insert(_shapes.end(), _lastShapes.begin() + fromShape, _lastShapes.begin() + to.Shape);
    if (piecesMoved != 0) {
        for (auto shape = _shapes.begin() + static_cast<std::ptrdiff_t>(firstTaken);
             shape != _shapes.end(); ++shape) {
            if (shape->Drawn == Shape::Form::Triangle || shape->Drawn == Shape::Form::Mirrored)
                shape->First += piecesMoved;
        }
    }
    _pieces.insert(_pieces.end(), _lastPieces.begin() + fromPiece, _lastPieces.begin() + to.Piece);
    for (int i = fromClean; i < to.Clean; ++i) {
        const Clean& clean = _lastCleans[static_cast<std::size_t>(i)];
        _cleans.push_back({clean.Vertex, clean.Shape + shapesMoved, clean.Piece + piecesMoved});
    }
}

// A batch the same as the one in its place in the last list read, byte for byte, makes the same
// shapes: most batches of a frame but the world's.
bool Painter::FindShapesAgain(int b, const DrawList& list) {
    const auto index = static_cast<std::size_t>(b);
    if (index >= _lastRead.size()) return false;
    const DrawBatch& batch = list.Batches()[index];
    const ReadBatch& last = _lastRead[index];
    if (last.Batch.State != batch.State || last.Batch.Count != batch.Count) return false;
    if (batch.Count > 0 &&
        std::memcmp(list.Vertices().data() + batch.First, _readVertices.data() + last.Batch.First,
                    static_cast<std::size_t>(batch.Count) * sizeof(DrawVertex)) != 0)
        return false;
    TakeAgain(last.FirstShape, last.FirstPiece, last.FirstClean, LastReadEnd(index));
    return true;
}

namespace {

bool IsSameBytes(const DrawVertex& a, const DrawVertex& b) {
    return std::memcmp(&a, &b, sizeof(DrawVertex)) == 0;
}

} // namespace

// The renderer's own reading of the triangles: each is compared with the one before, and two that
// make a rectangle are taken together. Each shape is signed as it is found; one that shows nowhere
// is left out.
//
// A batch of the last list read in the same place, with the same state, whose vertices are the
// same up to some place or from some place on, as when one sprite among the world's changed, takes
// the shapes of those parts again: from the start up to a clean place whose triangle before it
// looked no further than the same vertices, and from a clean place on, where both lists have one,
// when all after it is the same.
void Painter::FindBatchShapes(int b, const DrawList& list) {
    const auto index = static_cast<std::size_t>(b);
    const DrawBatch& batch = list.Batches()[index];
    const DrawState& state = batch.State;
    PixelRect bounds{0, 0, _outputSize.x, _outputSize.y};
    if (state.Clip) {
        const SDL_Rect clip = ToWholePixels(*state.Clip);
        bounds = bounds.Intersection({clip.x, clip.y, clip.w, clip.h});
    }
    if (bounds.IsEmpty()) return;
    Signer stateSigner;
    stateSigner.Add(static_cast<std::uint64_t>(state.Texture) * 2 + (state.IsAdditive ? 1 : 0));
    stateSigner.Add(bounds);
    const std::uint64_t stateSignature = stateSigner.Sum;
    const DrawVertex* vertices = list.Vertices().data() + batch.First;
    const Vec2Int textureSize = _textureSizes[state.Texture];

    const ReadBatch* previous = index < _lastRead.size() && _lastRead[index].Batch.State == state
                                    ? &_lastRead[index]
                                    : nullptr;
    const ReadEnd lastEnd = previous ? LastReadEnd(index) : ReadEnd{};
    const auto lastCleans = [&] {
        return std::span(_lastCleans.data() + previous->FirstClean,
                         _lastCleans.data() + lastEnd.Clean);
    };
    int sameFromEnd = 0;
    int start = 0;
    if (previous && previous->FirstClean < lastEnd.Clean) {
        const DrawVertex* before = _readVertices.data() + previous->Batch.First;
        const int lastCount = previous->Batch.Count;
        const int shared = std::min(batch.Count, lastCount);
        int same = 0;
        while (same < shared && IsSameBytes(vertices[same], before[same])) ++same;
        while (sameFromEnd < shared - same && IsSameBytes(vertices[batch.Count - 1 - sameFromEnd],
                                                          before[lastCount - 1 - sameFromEnd]))
            ++sameFromEnd;
        const auto cleans = lastCleans();
        const auto after = std::ranges::upper_bound(cleans, same - 3, {}, &Clean::Vertex);
        if (after != cleans.begin() && std::prev(after)->Vertex > 0) {
            const Clean& from = *std::prev(after);
            TakeAgain(previous->FirstShape, previous->FirstPiece, previous->FirstClean,
                      {from.Shape, from.Piece, static_cast<int>(&from - _lastCleans.data()) + 1});
            start = from.Vertex;
        }
    }
    if (start == 0)
        _cleans.push_back({0, static_cast<int>(_shapes.size()), static_cast<int>(_pieces.size())});
    // At a clean place of this batch, just recorded, from which all is as in the last batch: the
    // rest is taken again.
    const auto tookTheRest = [&](int at) {
        if (!previous || batch.Count - at > sameFromEnd) return false;
        const int delta = batch.Count - previous->Batch.Count;
        const auto cleans = lastCleans();
        const auto found = std::ranges::lower_bound(cleans, at - delta, {}, &Clean::Vertex);
        if (found == cleans.end() || found->Vertex != at - delta) return false;
        const std::size_t first = _cleans.size();
        TakeAgain(found->Shape, found->Piece, static_cast<int>(&*found - _lastCleans.data()) + 1,
                  lastEnd);
        for (std::size_t c = first; c < _cleans.size(); ++c) _cleans[c].Vertex += delta;
        return true;
    };
    if (tookTheRest(start)) return;

    const auto addAlone = [&](const Triangle& triangle) {
        const std::array<DrawVertex, 3> corners{triangle[0].Vertex, triangle[1].Vertex,
                                                triangle[2].Vertex};
        Shape shape{.Batch = b, .First = static_cast<int>(_pieces.size())};
        SignTriangle(shape, stateSignature, corners.data(), textureSize, bounds);
        if (shape.Reach.IsEmpty()) return;
        _shapes.push_back(shape);
        _pieces.insert(_pieces.end(), corners.begin(), corners.end());
    };
    const auto addRectangle = [&](const DrawVertex& min, const DrawVertex& max) {
        std::optional<Shape> shape = RectangleShape(min, max, textureSize);
        if (!shape) return;
        shape->Batch = b;
        SignRectangle(*shape, stateSignature, min, max, textureSize, bounds);
        if (!shape->Reach.IsEmpty()) _shapes.push_back(*shape);
    };
    // The renderer draws a mirrored pair as its two triangles, so it is signed as those.
    const auto addMirrored = [&](const DrawVertex* pair) {
        Shape first, second;
        SignTriangle(first, stateSignature, pair, textureSize, bounds);
        SignTriangle(second, first.Signature, pair + 3, textureSize, bounds);
        Shape shape{.Drawn = Shape::Form::Mirrored,
                    .Batch = b,
                    .First = static_cast<int>(_pieces.size()),
                    .Reach = Union(first.Reach, second.Reach),
                    .Texels = Union(first.Texels, second.Texels)};
        if (shape.Reach.IsEmpty()) return;
        Signer signer{second.Signature};
        signer.Add(static_cast<std::uint64_t>(Shape::Form::Mirrored));
        shape.Signature = signer.Sum;
        _shapes.push_back(shape);
        _pieces.insert(_pieces.end(), pair, pair + 6);
    };
    Reading reading;
    for (int i = start; i + 2 < batch.Count;) {
        if (i + 5 < batch.Count && IsMirroredPair(vertices + i)) {
            if (const Triangle* last = reading.Held()) addAlone(*last);
            reading = Reading();
            addMirrored(vertices + i);
            i += 6;
        } else {
            const DrawVertex* pieces = vertices + i;
            std::size_t count = 3;
            if (!IsSafe(pieces[0], pieces[1], pieces[2])) {
                _split.clear();
                AddInSafePieces(_split, pieces[0], pieces[1], pieces[2]);
                pieces = _split.data();
                count = _split.size();
            }
            for (std::size_t p = 0; p + 2 < count; p += 3) {
                switch (reading.Take(pieces + p)) {
                case Reading::Turn::Held: break;
                case Reading::Turn::Alone:
                case Reading::Turn::Mended: addAlone(reading.Before()); break;
                case Reading::Turn::Together:
                    addRectangle(reading.UpperLeft(), reading.LowerRight());
                    break;
                }
            }
            i += 3;
            if (reading.Held()) continue;
        }
        _cleans.push_back({i, static_cast<int>(_shapes.size()), static_cast<int>(_pieces.size())});
        if (tookTheRest(i)) return;
    }
    if (const Triangle* last = reading.Held()) addAlone(*last);
}

// As the renderer takes two triangles that make an upright rectangle: it copies the texels
// between the corners, truncated, mirrored where they run the other way, or fills the rectangle
// with its tint where they have no width or height.
std::optional<Painter::Shape> Painter::RectangleShape(const DrawVertex& min, const DrawVertex& max,
                                                      Vec2Int textureSize) const {
    Shape shape{.Tint = min.Tint};
    const auto texels = [](float uv, int side) { return uv * static_cast<float>(side); };
    SDL_Rect from{static_cast<int>(texels(min.Uv.x, textureSize.x)),
                  static_cast<int>(texels(min.Uv.y, textureSize.y)), 0, 0};
    from.w = static_cast<int>(texels(max.Uv.x, textureSize.x) - static_cast<float>(from.x));
    from.h = static_cast<int>(texels(max.Uv.y, textureSize.y) - static_cast<float>(from.y));
    const SDL_FRect to{min.Position.x, min.Position.y, max.Position.x - min.Position.x,
                       max.Position.y - min.Position.y};
    shape.To = {to.x, to.y, to.w, to.h};
    if (from.w == 0 || from.h == 0) {
        if (to.w == 0 || to.h == 0) return std::nullopt;
        shape.Drawn = Shape::Form::Fill;
        return shape;
    }
    if (from.w < 0) {
        shape.Flip |= SDL_FLIP_HORIZONTAL;
        from.w = -from.w;
        from.x -= from.w;
    }
    if (from.h < 0) {
        shape.Flip |= SDL_FLIP_VERTICAL;
        from.h = -from.h;
        from.y -= from.h;
    }
    const SDL_Rect texture{0, 0, textureSize.x, textureSize.y};
    const SDL_FRect output{0, 0, static_cast<float>(_outputSize.x),
                           static_cast<float>(_outputSize.y)};
    if (!SDL_IntersectRect(&from, &texture, &from)) return std::nullopt;
    if (shape.Flip == 0 && !Meet(to, output)) return std::nullopt;
    shape.Drawn = Shape::Form::Copy;
    shape.From = {from.x, from.y, from.w, from.h};
    return shape;
}

// An opaque copy that fills the whole area hides the background and all that comes before it.
// `shapes` are those that reach the area, in order.
void Painter::PaintArea(const DrawList& list, const PixelRect& area, std::span<const int> shapes) {
    const std::optional<std::size_t> hiding = LastHiding(list, area, shapes);
    const SDL_Rect rect = ToSdl(area);
    SDL_RenderSetClipRect(_renderer, &rect);
    if (!hiding) {
        const Pixel background = list.Background();
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b,
                               SDL_ALPHA_OPAQUE);
        SDL_RenderFillRect(_renderer, &rect);
    }
    int clipped = -1;
    SDL_Rect clip{};
    bool isShown = false;
    for (std::size_t i = hiding.value_or(0); i < shapes.size(); ++i) {
        const Shape& shape = _shapes[static_cast<std::size_t>(shapes[i])];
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
        ++_counts.Shapes;
        if (shape.Drawn != Shape::Form::Triangle && shape.Drawn != Shape::Form::Mirrored)
            _triangles.Flush();
        switch (shape.Drawn) {
        case Shape::Form::Batch:
            PaintTriangles(batch, list.Vertices().data() + shape.First, batch.Count);
            break;
        case Shape::Form::Triangle:
        case Shape::Form::Mirrored:
            _triangles.Paint(batch.State.Texture, _textures[batch.State.Texture],
                             _textureSizes[batch.State.Texture], _pieces.data() + shape.First,
                             shape.Drawn == Shape::Form::Triangle ? 3 : 6, batch.State.IsAdditive,
                             clip, &shape.Found);
            break;
        case Shape::Form::Copy: PaintCopy(batch, shape, clip); break;
        case Shape::Form::Fill: {
            const SDL_FRect to = ToSdl(shape.To);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_renderer, shape.Tint.r, shape.Tint.g, shape.Tint.b,
                                   shape.Tint.a);
            SDL_RenderFillRectF(_renderer, &to);
            break;
        }
        }
    }
    _triangles.Flush();
    SDL_RenderSetClipRect(_renderer, nullptr);
}

namespace {

// Whether the two share a pixel: what `PixelRect::Intersection` tells, without making the
// rectangle.
bool Meets(const PixelRect& a, const PixelRect& b) {
    return std::max(a.x, b.x) < std::min(a.x + a.Width, b.x + b.Width) &&
           std::max(a.y, b.y) < std::min(a.y + a.Height, b.y + b.Height);
}

} // namespace

// Most shapes reach none of the few areas repainted in a frame, and are passed over by the
// rectangle around them all.
void Painter::FindAreaShapes(std::span<const PixelRect> areas) {
    if (_areaShapes.size() < areas.size()) _areaShapes.resize(areas.size());
    PixelRect around;
    for (std::size_t a = 0; a < areas.size(); ++a) {
        _areaShapes[a].clear();
        around = Union(around, areas[a]);
    }
    for (std::size_t i = 0; i < _shapes.size(); ++i) {
        const PixelRect& reach = _shapes[i].Reach;
        if (!Meets(reach, around)) continue;
        for (std::size_t a = 0; a < areas.size(); ++a) {
            if (Meets(reach, areas[a])) _areaShapes[a].push_back(static_cast<int>(i));
        }
    }
}

void Painter::PaintTriangles(const DrawBatch& batch, const DrawVertex* vertices, int count) {
    SDL_Texture* texture = _textures[batch.State.Texture];
    SDL_SetTextureBlendMode(texture,
                            batch.State.IsAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    static_assert(sizeof(Pixel) == sizeof(SDL_Color));
    constexpr int stride = sizeof(DrawVertex);
    SDL_RenderGeometryRaw(_renderer, texture, &vertices->Position.x, stride,
                          reinterpret_cast<const SDL_Color*>(&vertices->Tint), stride,
                          &vertices->Uv.x, stride, count, nullptr, 0, 0);
}

// The last shape that hides the whole area: a copy whose pixels there are all opaque. Its reach
// lies within its batch's clip, so that holds the area too.
// Of the shapes that reach the area, the place of that one among them.
std::optional<std::size_t> Painter::LastHiding(const DrawList& list, const PixelRect& area,
                                               std::span<const int> shapes) {
    for (std::size_t i = shapes.size(); i-- > 0;) {
        const Shape& shape = _shapes[static_cast<std::size_t>(shapes[i])];
        if (shape.Drawn != Shape::Form::Copy || !Holds(shape.Reach, area)) continue;
        const DrawBatch& batch = list.Batches()[static_cast<std::size_t>(shape.Batch)];
        if (IsOpaqueOver(batch, shape, Place(batch, shape), area)) return i;
    }
    return std::nullopt;
}

// The renderer puts a copy on whole pixels, truncated. One of the same size it draws the same
// however it is cut. A mirrored one it scales whole, and mirrors; any other scaled one it scales
// whole when it reaches past the output, and otherwise cut to the clip of its batch. Such a
// picture is scaled once, as the renderer scales it, kept while it is shown, and copied exactly
// into each area.
Painter::Placement Painter::Place(const DrawBatch& batch, const Shape& copy) const {
    const SDL_FRect to = ToSdl(copy.To);
    const PixelRect at{static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w),
                       static_cast<int>(to.h)};
    const PixelRect& from = copy.From;
    if (copy.Flip == 0 && from.Width == at.Width && from.Height == at.Height)
        return {Placement::Way::Copied, from, at};
    if (static_cast<std::int64_t>(at.Width) * at.Height > LargestScaledPixels)
        return {Placement::Way::ByRenderer, from, at};
    if (at.IsEmpty()) return {};
    CutCopy cut{ToSdl(from), ToSdl(at)};
    const bool isInside = at.x >= 0 && at.y >= 0 && at.x + at.Width <= _outputSize.x &&
                          at.y + at.Height <= _outputSize.y;
    if (copy.Flip == 0 && isInside) {
        SDL_Rect batchClip{0, 0, _outputSize.x, _outputSize.y};
        if (batch.State.Clip) {
            const SDL_Rect own = ToWholePixels(*batch.State.Clip);
            SDL_IntersectRect(&batchClip, &own, &batchClip);
        }
        cut = CutToClip(cut.From, cut.To, _textureSizes[batch.State.Texture], batchClip);
        if (SDL_RectEmpty(&cut.From) || SDL_RectEmpty(&cut.To)) return {};
    }
    return {Placement::Way::Scaled,
            {cut.From.x, cut.From.y, cut.From.w, cut.From.h},
            {cut.To.x, cut.To.y, cut.To.w, cut.To.h}};
}

// Whether all the pixels that the copy puts over `pixels` are opaque: its texels there, or the
// pixels of its scaled picture, are, and its tint leaves them so. Such a copy gives the same pixels
// blended or not, tinted or not, whatever the output's format; only where the output has no alpha
// does the fourth byte, which nothing shows, differ.
bool Painter::IsOpaqueOver(const DrawBatch& batch, const Shape& copy, const Placement& placed,
                           const PixelRect& pixels) {
    if (batch.State.IsAdditive || copy.Tint.a != SDL_ALPHA_OPAQUE || !Holds(placed.To, pixels))
        return false;
    const PixelRect part{pixels.x - placed.To.x, pixels.y - placed.To.y, pixels.Width,
                         pixels.Height};
    if (placed.Taken == Placement::Way::Copied) {
        return _opaque.IsOpaque(
            batch.State.Texture,
            {placed.From.x + part.x, placed.From.y + part.y, part.Width, part.Height});
    }
    if (placed.Taken != Placement::Way::Scaled) return false;
    const Scaled* scaled = ScaledPicture(KeyOf(batch, copy, placed), copy.Found);
    return scaled && Holds(scaled->Opaque, part);
}

Painter::ScaledKey Painter::KeyOf(const DrawBatch& batch, const Shape& copy,
                                  const Placement& placed) {
    return {batch.State.Texture, placed.From.x,   placed.From.y,    placed.From.Width,
            placed.From.Height,  placed.To.Width, placed.To.Height, copy.Flip};
}

void Painter::PaintCopy(const DrawBatch& batch, const Shape& copy, const SDL_Rect& clip) {
    const Placement placed = Place(batch, copy);
    const SDL_Rect from = ToSdl(placed.From), to = ToSdl(placed.To);
    const SDL_FRect exactly = ToSdl(copy.To);
    SDL_Texture* texture = _textures[batch.State.Texture];
    const auto tinted = [&](SDL_Texture* picture, bool isOpaque) {
        SDL_SetTextureBlendMode(picture, isOpaque                 ? SDL_BLENDMODE_NONE
                                         : batch.State.IsAdditive ? SDL_BLENDMODE_ADD
                                                                  : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(picture, copy.Tint.r, copy.Tint.g, copy.Tint.b);
        SDL_SetTextureAlphaMod(picture, copy.Tint.a);
        _counts.PlainCopies += isOpaque ? 1 : 0;
        return picture;
    };
    if (placed.Taken == Placement::Way::ByRenderer) {
        SDL_RenderCopyExF(_renderer, tinted(texture, false), &from, &exactly, 0, nullptr,
                          static_cast<SDL_RendererFlip>(copy.Flip));
        return;
    }
    SDL_Rect shown;
    if (placed.Taken == Placement::Way::Nowhere || !SDL_IntersectRect(&to, &clip, &shown)) return;
    const bool isOpaque = IsOpaqueOver(batch, copy, placed, {shown.x, shown.y, shown.w, shown.h});
    const bool isPlain = !batch.State.IsAdditive && copy.Tint == Pixel{255, 255, 255, 255};
    const auto copiedPlainly = [&](SDL_Texture* picture, Vec2Int from) {
        if (!isPlain || !CopyPlainly(picture, from, shown, isOpaque)) return false;
        _counts.PlainCopies += isOpaque ? 1 : 0;
        return true;
    };
    if (placed.Taken == Placement::Way::Copied) {
        if (copiedPlainly(texture, {from.x + shown.x - to.x, from.y + shown.y - to.y})) return;
        SDL_RenderCopyF(_renderer, tinted(texture, isOpaque), &from, &exactly);
        return;
    }
    const Scaled* scaled = ScaledPicture(KeyOf(batch, copy, placed), copy.Found);
    if (!scaled) return;
    const SDL_Rect part{shown.x - to.x, shown.y - to.y, shown.w, shown.h};
    if (copiedPlainly(scaled->Texture, {part.x, part.y})) return;
    // Drawing into another texture has let go of the clip.
    SDL_RenderSetClipRect(_renderer, &clip);
    SDL_RenderCopy(_renderer, tinted(scaled->Texture, isOpaque), &part, &shown);
}

// The software renderer copies a picture onto an output in another order of channels one pixel at
// a time; where the painter reaches the output's pixels, and the texels, it does the same copy
// itself, after what the renderer still has to draw, with the same pixels as a result. `to` lies
// within the clip, unscaled, and `from` is where it begins in the texture. False where the
// renderer has to copy it.
bool Painter::CopyPlainly(SDL_Texture* texture, Vec2Int from, const SDL_Rect& to, bool isOpaque) {
    if (!_plainOutput || SDL_GetRenderTarget(_renderer)) return false;
    Uint32 format = 0;
    int access = 0;
    Vec2Int size;
    if (SDL_QueryTexture(texture, &format, &access, &size.x, &size.y) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING ||
        !CanBlitPlainly(format, _plainOutput->format->format))
        return false;
    const SDL_Rect output{0, 0, _plainOutput->w, _plainOutput->h};
    const SDL_Rect texels{from.x, from.y, to.w, to.h}, picture{0, 0, size.x, size.y};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&to, &output, &inside) || !SDL_RectEquals(&inside, &to) ||
        !SDL_IntersectRect(&texels, &picture, &inside) || !SDL_RectEquals(&inside, &texels))
        return false;
    SDL_RenderFlush(_renderer);
    // The software renderer hands out the texels that it keeps, as they are.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &texels, &pixels, &pitch) != 0) return false;
    auto* onto = static_cast<unsigned char*>(_plainOutput->pixels) +
                 static_cast<std::ptrdiff_t>(to.y) * _plainOutput->pitch + to.x * 4;
    BlitPlainly(isOpaque ? PlainBlit::Copy : PlainBlit::Blend, _plainOutput->format->format, pixels,
                pitch, onto, _plainOutput->pitch, to.w, to.h);
    SDL_UnlockTexture(texture);
    return true;
}

// Kept with the largest rectangle of its pixels that are opaque, read back from it when it was
// scaled from texels any of which were opaque.
//
// A shape that found it before finds it again where it was, while no scaled picture has been let
// go since.
const Painter::Scaled* Painter::ScaledPicture(const ScaledKey& key,
                                              TrianglePictures::Recall& found) {
    using Entry = decltype(_scaled)::value_type;
    if (found.Entry && found.Era == _scaledEra) {
        Entry* recalled = static_cast<Entry*>(const_cast<void*>(found.Entry));
        if (recalled->first == key) {
            recalled->second.LastUse = _paints;
            return &recalled->second;
        }
    }
    if (const auto entry = _scaled.find(key); entry != _scaled.end()) {
        entry->second.LastUse = _paints;
        found = {&*entry, _scaledEra};
        return &entry->second;
    }
    // In the format in which the renderer keeps a mirrored picture, since blending it onto the
    // output rounds differently from one format to another.
    SDL_Texture* scaled = SDL_CreateTexture(
        _renderer, key.Flip != 0 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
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
    PixelRect opaque;
    if (_opaque.Meets(key.Texture, {key.X, key.Y, key.Width, key.Height})) {
        Bitmap pixels(key.ToWidth, key.ToHeight);
        if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.Pixels.data(),
                                 key.ToWidth * static_cast<int>(sizeof(Pixel))) == 0)
            opaque = LargestOpaque(pixels);
    }
    if (_isSoftware && key.Flip == 0) scaled = Readable(scaled, {key.ToWidth, key.ToHeight});
    SDL_SetRenderTarget(_renderer, target);
    _scaledBytes += static_cast<std::int64_t>(key.ToWidth) * key.ToHeight * 4;
    Entry& entry = *_scaled.emplace(key, Scaled{scaled, _paints, opaque}).first;
    found = {&entry, _scaledEra};
    return &entry.second;
}

// A scaled picture, drawn into by the renderer, moved into a texture whose texels `CopyPlainly`
// can read; the same one when it cannot be.
SDL_Texture* Painter::Readable(SDL_Texture* scaled, Vec2Int size) {
    SDL_Texture* readable = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
    if (!readable) return scaled;
    void* pixels = nullptr;
    int pitch = 0;
    const bool isRead =
        SDL_LockTexture(readable, nullptr, &pixels, &pitch) == 0 &&
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0;
    if (pixels) SDL_UnlockTexture(readable);
    if (!isRead) {
        SDL_DestroyTexture(readable);
        return scaled;
    }
    SDL_DestroyTexture(scaled);
    return readable;
}

void Painter::DropUnusedScaled() {
    const bool isFull = _scaledBytes > MostScaledBytes;
    _triangles.EndPaint();
    if (_paints % ScaledLifetime == 0) _triangles.DropUnused();
    if (!isFull && _paints % ScaledLifetime != 0) return;
    if (std::erase_if(_scaled, [&](const auto& entry) {
            const auto& [key, scaled] = entry;
            const bool isSmall =
                static_cast<std::int64_t>(key.ToWidth) * key.ToHeight <= LargestSmallScaledPixels;
            const int lifetime = isSmall ? SmallScaledLifetime : ScaledLifetime;
            if (scaled.LastUse >= (isFull ? _paints : _paints - lifetime)) return false;
            SDL_DestroyTexture(scaled.Texture);
            _scaledBytes -= static_cast<std::int64_t>(key.ToWidth) * key.ToHeight * 4;
            return true;
        }) != 0)
        ++_scaledEra;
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
    // The software renderer lets the painter read a streaming texture's texels where it keeps them,
    // to copy them itself.
    SDL_Texture* texture = SDL_CreateTexture(
        _renderer, SDL_PIXELFORMAT_RGBA32,
        _isSoftware ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, size.x, size.y);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    _textures.Add(texture);
    _textureSizes.Add(size);
    return _textures.Count() - 1;
}

void Painter::Upload(int texture, Vec2Int at, const Bitmap& bitmap) {
    const SDL_Rect area{at.x, at.y, bitmap.Width, bitmap.Height};
    SDL_UpdateTexture(_textures[texture], &area, bitmap.Pixels.data(),
                      bitmap.Width * static_cast<int>(sizeof(Pixel)));
    const PixelRect texels{at.x, at.y, bitmap.Width, bitmap.Height};
    _damage.TextureChanged(texture, _textureSizes[texture], texels);
    _triangles.TexelsChanged(texture, texels);
    _opaque.Uploaded(texture, texels, bitmap);
}

void Painter::DropTextures() {
    for (auto& [key, scaled] : _scaled) SDL_DestroyTexture(scaled.Texture);
    _scaled.clear();
    ++_scaledEra;
    _scaledBytes = 0;
    _triangles.Clear();
    _opaque.Clear();
    for (SDL_Texture* texture : _textures) SDL_DestroyTexture(texture);
    _textures.Clear();
    _textureSizes.Clear();
    _damage.Forget();
    _lastRead.clear();
    _read.clear();
}

namespace {

// Of the display's size, or null when the software renderer cannot be made.
Surface PaintPicture(bool isPlain) {
    const Vec2Int size = Screen::DisplaySize();
    Surface canvas(SDL_CreateRGBSurfaceWithFormat(0, size.x * ScreenshotOversampling,
                                                  size.y * ScreenshotOversampling, 32,
                                                  SDL_PIXELFORMAT_XBGR8888));
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
        canvas ? SDL_CreateSoftwareRenderer(canvas.get()) : nullptr);
    if (!renderer) return nullptr;
    {
        Painter painter(renderer.get(), Atlas::Pace::AllAtOnce, canvas.get());
        isPlain ? painter.PaintPlainly() : painter.Paint();
        SDL_RenderFlush(renderer.get());
    }
    renderer.reset();
    return Resized(std::move(canvas), size.x, size.y);
}

} // namespace

Bitmap PaintScreenshot(bool isPlain) { return ToBitmap(PaintPicture(isPlain)); }

void SaveScreenshot(const std::string& path) {
    const Surface picture = PaintPicture(false);
    if (!picture || IMG_SavePNG(picture.get(), path.c_str()) != 0) FailScreenshot(path);
}

} // namespace Host

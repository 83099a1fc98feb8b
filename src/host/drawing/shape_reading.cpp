#include "host/drawing/shape_reading.h"

#include "host/drawing/renderer_rects.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>

namespace Host {

using namespace Engine;

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() ? b : a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.Width, b.x + b.Width) - left,
            std::max(a.y + a.Height, b.y + b.Height) - top};
}

namespace {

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

bool IsSameVertex(const DrawVertex& a, const DrawVertex& b) {
    return a.Position == b.Position && a.Uv == b.Uv && a.Tint == b.Tint;
}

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

} // namespace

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

Reading::Turn Reading::Take(const DrawVertex* triangle) {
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

namespace {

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

// A picture neither mirrored nor turned, as the frame builder makes most of them: two halves of an
// upright rectangle, upper left, upper right and lower right, then upper left, lower right and
// lower left, of one tint, whose texels run the way its pixels do. The renderer takes such a pair
// together, as a rectangle between the upper left and lower right corners, whenever the triangle
// it holds before it, if any, has no vertex in common with it: the first half is then no
// rectangle with that one, both halves are safe, and neither the pair nor its second half with the
// next triangle is a mirrored one, since its texels run the pixels' way. So it is read as that
// rectangle straight away. The corners lie within a billion of the origin, where none of the
// sides or areas worked out on the way overflows.
bool IsPlainPicture(const DrawVertex* vertices, const Triangle* held) {
    const DrawVertex &upperLeft = vertices[0], &upperRight = vertices[1], &lowerRight = vertices[2],
                     &lowerLeft = vertices[5];
    if (!IsSameVertex(vertices[3], upperLeft) || !IsSameVertex(vertices[4], lowerRight))
        return false;
    const auto isNear = [](Vec2 at) {
        constexpr float Far = 1e9f;
        return std::abs(at.x) < Far && std::abs(at.y) < Far;
    };
    const Vec2 min = upperLeft.Position, max = lowerRight.Position;
    const Vec2 minUv = upperLeft.Uv, maxUv = lowerRight.Uv;
    if (!isNear(min) || !isNear(max) || !isNear(minUv) || !isNear(maxUv)) return false;
    if (!(min.x < max.x && min.y < max.y && minUv.x <= maxUv.x && minUv.y <= maxUv.y)) return false;
    if (upperRight.Position != Vec2{max.x, min.y} || lowerLeft.Position != Vec2{min.x, max.y} ||
        upperRight.Uv != Vec2{maxUv.x, minUv.y} || lowerLeft.Uv != Vec2{minUv.x, maxUv.y})
        return false;
    if (upperRight.Tint != upperLeft.Tint || lowerRight.Tint != upperLeft.Tint ||
        lowerLeft.Tint != upperLeft.Tint)
        return false;
    return !held || std::ranges::none_of(*held, [&](const Seen& seen) {
        return IsSameVertex(seen.Vertex, upperLeft) || IsSameVertex(seen.Vertex, upperRight) ||
               IsSameVertex(seen.Vertex, lowerRight);
    });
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

// A triangle drawn alone: its whole vertices, tints and wrapping; it reads the texels between its
// least and greatest, or any when it wraps. A vertex that is not a number is not drawn.
void SignTriangle(Shape& shape, std::uint64_t state, const DrawVertex* triangle,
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
void SignRectangle(Shape& shape, std::uint64_t state, const DrawVertex& min, const DrawVertex& max,
                   Vec2Int textureSize, const PixelRect& bounds) {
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

bool IsSameBytes(const DrawVertex& a, const DrawVertex& b) {
    return std::memcmp(&a, &b, sizeof(DrawVertex)) == 0;
}

// How far on among the last batch's shapes a copy or triangle read anew looks for one of the same
// picture.
constexpr int NearCopies = 8;

// Most of a batch that changed is as it was, so the vertices are compared a block at a time until
// one differs.
constexpr int SameBlock = 32;
constexpr std::size_t SameBlockBytes = SameBlock * sizeof(DrawVertex);

// How many of the first `count` vertices of both are the same byte for byte.
int SameFromStart(const DrawVertex* a, const DrawVertex* b, int count) {
    int same = 0;
    while (same + SameBlock <= count && std::memcmp(a + same, b + same, SameBlockBytes) == 0)
        same += SameBlock;
    while (same < count && IsSameBytes(a[same], b[same])) ++same;
    return same;
}

// How many of the last `count` vertices before the ends of both are the same byte for byte.
int SameBeforeEnd(const DrawVertex* aEnd, const DrawVertex* bEnd, int count) {
    int same = 0;
    while (same + SameBlock <= count &&
           std::memcmp(aEnd - same - SameBlock, bEnd - same - SameBlock, SameBlockBytes) == 0)
        same += SameBlock;
    while (same < count && IsSameBytes(aEnd[-same - 1], bEnd[-same - 1])) ++same;
    return same;
}

} // namespace

void ShapeReading::Forget() {
    _lastRead.clear();
    _read.clear();
}

void ShapeReading::Find(const DrawList& list, Vec2Int outputSize,
                        const Engine::List<SDL_Texture*>& textures,
                        const Engine::List<Vec2Int>& textureSizes) {
    _outputSize = outputSize;
    std::swap(_read, _lastRead);
    std::swap(_cleans, _lastCleans);
    _read.clear();
    _cleans.clear();
    if (_readSize != _outputSize) _lastRead.clear();
    _isInPlace = _isSoftware && !_lastRead.empty();
    if (!_isInPlace) {
        std::swap(_shapes, _lastShapes);
        std::swap(_pieces, _lastPieces);
        _shapes.clear();
        _pieces.clear();
    }
    const std::vector<Shape>& lastShapes = _isInPlace ? _shapes : _lastShapes;
    const std::vector<DrawVertex>& lastPieces = _isInPlace ? _pieces : _lastPieces;
    _lastEnd = {static_cast<int>(lastShapes.size()), static_cast<int>(lastPieces.size()),
                static_cast<int>(_lastCleans.size())};
    _placed = {};
    const std::vector<DrawBatch>& batches = list.Batches();
    const std::vector<std::uint64_t>& generations = list.Generations();
    if (_isSoftware) _readVertices.resize(batches.size());
    for (int b = 0; b < static_cast<int>(batches.size()); ++b) {
        const auto index = static_cast<std::size_t>(b);
        const DrawBatch& batch = batches[index];
        const ReadEnd found{static_cast<int>(_shapes.size()), static_cast<int>(_pieces.size()),
                            static_cast<int>(_cleans.size())};
        _read.push_back({batch, generations[index], NextShape(), NextPiece(), found.Clean, false});
        const bool isShown = textures[batch.State.Texture] != nullptr;
        if (_isSoftware) {
            bool isTaken = isShown && IsOfLastGeneration(index);
            const bool isMoved = isShown && !isTaken && TookMovedBatchAgain(index);
            if (isShown && !isTaken && !isMoved)
                isTaken = !FindBatchShapes(b, list, textureSizes[batch.State.Texture]);
            if (isTaken)
                TakeBatchAgain(index);
            else if (_isInPlace)
                Place(b, found);
            if (!isTaken) {
                const auto first = list.Vertices().begin() + batch.First;
                _readVertices[index].assign(first, first + batch.Count);
            }
            continue;
        }
        if (!isShown) continue;
        _shapes.push_back({.Drawn = Shape::Form::Batch,
                           .Batch = b,
                           .First = batch.First,
                           .Reach = {0, 0, 1 << 30, 1 << 30}});
    }
    if (_isInPlace) {
        _shapes.resize(static_cast<std::size_t>(_placed.Shape));
        _pieces.resize(static_cast<std::size_t>(_placed.Piece));
    }
    _readSize = _outputSize;
}

int ShapeReading::NextShape() const {
    return _isInPlace ? _placed.Shape : static_cast<int>(_shapes.size());
}

int ShapeReading::NextPiece() const {
    return _isInPlace ? _placed.Piece : static_cast<int>(_pieces.size());
}

void ShapeReading::Place(int b, const ReadEnd& found) {
    const auto index = static_cast<std::size_t>(b);
    const bool wasRead = index < _lastRead.size();
    const ReadEnd lastStart =
        wasRead ? ReadEnd{_lastRead[index].FirstShape, _lastRead[index].FirstPiece, 0} : _lastEnd;
    const ReadEnd lastEnd = wasRead ? LastReadEnd(index) : _lastEnd;
    const int shapes = static_cast<int>(_shapes.size()) - found.Shape;
    const int pieces = static_cast<int>(_pieces.size()) - found.Piece;
    const int shapesMoved = _placed.Shape - found.Shape, piecesMoved = _placed.Piece - found.Piece;
    if (shapes == lastEnd.Shape - lastStart.Shape && pieces == lastEnd.Piece - lastStart.Piece) {
        std::copy(_shapes.begin() + found.Shape, _shapes.end(), _shapes.begin() + _placed.Shape);
        std::copy(_pieces.begin() + found.Piece, _pieces.end(), _pieces.begin() + _placed.Piece);
        _shapes.resize(static_cast<std::size_t>(found.Shape));
        _pieces.resize(static_cast<std::size_t>(found.Piece));
        Renumber(_placed.Shape, shapes, found.Clean, shapesMoved, piecesMoved);
        _placed = {lastEnd.Shape, lastEnd.Piece, 0};
        if (wasRead) _lastRead[index].IsPlacedOver = true;
        return;
    }
    // The batches after this one take the last list's from where they lie.
    std::swap(_shapes, _lastShapes);
    std::swap(_pieces, _lastPieces);
    _shapes.assign(_lastShapes.begin(), _lastShapes.begin() + _placed.Shape);
    _pieces.assign(_lastPieces.begin(), _lastPieces.begin() + _placed.Piece);
    _shapes.insert(_shapes.end(), _lastShapes.begin() + found.Shape, _lastShapes.end());
    _pieces.insert(_pieces.end(), _lastPieces.begin() + found.Piece, _lastPieces.end());
    _lastShapes.resize(static_cast<std::size_t>(_lastEnd.Shape));
    _lastPieces.resize(static_cast<std::size_t>(_lastEnd.Piece));
    Renumber(_placed.Shape, shapes, found.Clean, shapesMoved, piecesMoved);
    _isInPlace = false;
}

void ShapeReading::Renumber(int firstShape, int shapes, int firstClean, int shapesMoved,
                            int piecesMoved) {
    if (piecesMoved != 0) {
        const auto first = _shapes.begin() + firstShape;
        for (auto shape = first; shape != first + shapes; ++shape) {
            if (shape->Drawn == Shape::Form::Triangle || shape->Drawn == Shape::Form::Mirrored)
                shape->First += piecesMoved;
        }
    }
    for (auto clean = _cleans.begin() + firstClean; clean != _cleans.end(); ++clean) {
        clean->Shape += shapesMoved;
        clean->Piece += piecesMoved;
    }
}

ShapeReading::ReadEnd ShapeReading::LastReadEnd(std::size_t batch) const {
    if (batch + 1 < _lastRead.size()) {
        const ReadBatch& next = _lastRead[batch + 1];
        return {next.FirstShape, next.FirstPiece, next.FirstClean};
    }
    return _lastEnd;
}

namespace {

// Of a vector, or of another, which the first may be.
template <class T>
void AppendPart(std::vector<T>& to, const std::vector<T>& from, int first, int last) {
    if (&to != &from) {
        to.insert(to.end(), from.begin() + first, from.begin() + last);
        return;
    }
    const std::size_t at = to.size();
    to.resize(at + static_cast<std::size_t>(last - first));
    std::copy(to.begin() + first, to.begin() + last, to.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace

// The shapes keep their batch, which a batch taken again from another place renumbers after; their
// triangles move with the others, and so do the clean places.
void ShapeReading::TakeAgain(int fromShape, int fromPiece, int fromClean, const ReadEnd& to) {
    const int shapesMoved = static_cast<int>(_shapes.size()) - fromShape;
    const int piecesMoved = static_cast<int>(_pieces.size()) - fromPiece;
    const std::size_t firstTaken = _shapes.size();
    AppendPart(_shapes, _isInPlace ? _shapes : _lastShapes, fromShape, to.Shape);
    if (piecesMoved != 0) {
        for (auto shape = _shapes.begin() + static_cast<std::ptrdiff_t>(firstTaken);
             shape != _shapes.end(); ++shape) {
            if (shape->Drawn == Shape::Form::Triangle || shape->Drawn == Shape::Form::Mirrored)
                shape->First += piecesMoved;
        }
    }
    AppendPart(_pieces, _isInPlace ? _pieces : _lastPieces, fromPiece, to.Piece);
    for (int i = fromClean; i < to.Clean; ++i) {
        const Clean& clean = _lastCleans[static_cast<std::size_t>(i)];
        _cleans.push_back({clean.Vertex, clean.Shape + shapesMoved, clean.Piece + piecesMoved});
    }
}

// A batch of the same generation as the one in its place in the last list read is the same byte
// for byte: most batches of a frame but the world's.
bool ShapeReading::IsOfLastGeneration(std::size_t batch) const {
    return batch < _lastRead.size() && _lastRead[batch].Generation == _read[batch].Generation;
}

// A batch copied whole from the last list to another place in it, as a window's batches are when
// those of the inn beneath it grow or shrink in number, makes the shapes that the batch of its
// generation near there made, only of another batch. Not while the shapes are placed over the
// last list's, which holds only while every batch found as many as the one in its place, nor from
// a place whose shapes a batch of this list was placed over before that stopped.
bool ShapeReading::TookMovedBatchAgain(std::size_t batch) {
    if (_isInPlace) return false;
    const ReadBatch& now = _read[batch];
    const std::size_t end = std::min(_lastRead.size(), batch + MovedNear + 1);
    for (std::size_t at = batch > MovedNear ? batch - MovedNear : 0; at < end; ++at) {
        const ReadBatch& last = _lastRead[at];
        if (at == batch || last.IsPlacedOver || last.Generation != now.Generation ||
            last.Batch.State != now.Batch.State || last.Batch.Count != now.Batch.Count)
            continue;
        const std::size_t first = _shapes.size();
        TakeAgain(last.FirstShape, last.FirstPiece, last.FirstClean, LastReadEnd(at));
        for (auto shape = _shapes.begin() + static_cast<std::ptrdiff_t>(first);
             shape != _shapes.end(); ++shape)
            shape->Batch = static_cast<int>(batch);
        return true;
    }
    return false;
}

// A batch the same as the one in its place in the last list read makes the same shapes. While
// every batch before it found as many shapes as then, they lie where they are to be already.
void ShapeReading::TakeBatchAgain(std::size_t batch) {
    const ReadBatch& last = _lastRead[batch];
    const ReadEnd end = LastReadEnd(batch);
    if (!_isInPlace) {
        TakeAgain(last.FirstShape, last.FirstPiece, last.FirstClean, end);
        return;
    }
    _cleans.insert(_cleans.end(), _lastCleans.begin() + last.FirstClean,
                   _lastCleans.begin() + end.Clean);
    _placed = {end.Shape, end.Piece, 0};
}

// The renderer's own reading of the triangles: each is compared with the one before, and two that
// make a rectangle are taken together. Each shape is signed as it is found; one that shows nowhere
// is left out.
//
// A batch of the last list read in the same place, with the same state, whose vertices are the
// same up to some place or from some place on, as when one sprite among the world's changed, takes
// the shapes of those parts again: from the start up to a clean place whose triangle before it
// looked no further than the same vertices, and from a clean place on, where both lists have one,
// when all after it is the same. One the same whole, though made again, finds nothing, to be taken
// again whole.
bool ShapeReading::FindBatchShapes(int b, const DrawList& list, Vec2Int textureSize) {
    const auto index = static_cast<std::size_t>(b);
    const DrawBatch& batch = list.Batches()[index];
    const DrawState& state = batch.State;
    PixelRect bounds{0, 0, _outputSize.x, _outputSize.y};
    if (state.Clip) {
        const SDL_Rect clip = ToWholePixels(*state.Clip);
        bounds = bounds.Intersection({clip.x, clip.y, clip.w, clip.h});
    }
    if (bounds.IsEmpty()) return true;
    Signer stateSigner;
    stateSigner.Add(static_cast<std::uint64_t>(state.Texture) * 2 + (state.IsAdditive ? 1 : 0));
    stateSigner.Add(bounds);
    const std::uint64_t stateSignature = stateSigner.Sum;
    const DrawVertex* vertices = list.Vertices().data() + batch.First;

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
    // The first of the last batch's shapes that were not taken again.
    int nearLast = previous ? previous->FirstShape : 0;
    if (previous && previous->FirstClean < lastEnd.Clean) {
        const DrawVertex* before = _readVertices[index].data();
        const int lastCount = previous->Batch.Count;
        const int shared = std::min(batch.Count, lastCount);
        const int same = SameFromStart(vertices, before, shared);
        if (same == batch.Count && same == lastCount) return false;
        sameFromEnd = SameBeforeEnd(vertices + batch.Count, before + lastCount, shared - same);
        const auto cleans = lastCleans();
        const auto after = std::ranges::upper_bound(cleans, same - 3, {}, &Clean::Vertex);
        if (after != cleans.begin() && std::prev(after)->Vertex > 0) {
            const Clean& from = *std::prev(after);
            TakeAgain(previous->FirstShape, previous->FirstPiece, previous->FirstClean,
                      {from.Shape, from.Piece, static_cast<int>(&from - _lastCleans.data()) + 1});
            start = from.Vertex;
            nearLast = from.Shape;
        }
    }
    if (start == 0)
        _cleans.push_back({0, static_cast<int>(_shapes.size()), static_cast<int>(_pieces.size())});
    // A copy read anew, as a walking figure's picture, mostly shows the picture of a copy near its
    // place in the last batch, only moved: it looks for that picture where that copy found it.
    const std::vector<Shape>& lastShapes = _isInPlace ? _shapes : _lastShapes;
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
    if (tookTheRest(start)) return true;
    // From a clean place of this batch, just recorded, that the last batch had at the same vertex:
    // as between two figures whose limbs moved, the vertices after it may be as they were up to a
    // later clean place of the last batch and a triangle past it (the renderer looks at the next
    // triangle before it takes one). The shapes up to there are taken again, and the reading goes
    // on from there.
    const DrawVertex* lastVertices = previous ? _readVertices[index].data() : nullptr;
    const int shared = previous && previous->FirstClean < lastEnd.Clean
                           ? std::min(batch.Count, previous->Batch.Count)
                           : 0;
    const auto tookTheSame = [&](int at) {
        if (at + 3 > shared || !IsSameBytes(vertices[at], lastVertices[at])) return at;
        const auto cleans = lastCleans();
        const auto found = std::ranges::lower_bound(cleans, at, {}, &Clean::Vertex);
        if (found == cleans.end() || found->Vertex != at) return at;
        const int same = at + SameFromStart(vertices + at, lastVertices + at, shared - at);
        if (same - 3 <= at) return at;
        const auto to =
            std::prev(std::ranges::upper_bound(found, cleans.end(), same - 3, {}, &Clean::Vertex));
        if (to == found) return at;
        TakeAgain(found->Shape, found->Piece, static_cast<int>(&*found - _lastCleans.data()) + 1,
                  {to->Shape, to->Piece, static_cast<int>(&*to - _lastCleans.data()) + 1});
        nearLast = to->Shape;
        return to->Vertex;
    };

    // Where the first of the next few shapes of the last batch that `isLike` the shape found its
    // picture; a picture found so is checked by its key before it is taken.
    const auto findNearLast = [&](Shape& shape, const auto& isLike) {
        if (!previous) return;
        const int end = std::min(lastEnd.Shape, nearLast + NearCopies);
        for (int at = nearLast; at < end; ++at) {
            const Shape& last = lastShapes[static_cast<std::size_t>(at)];
            if (last.Drawn == shape.Drawn && isLike(last)) {
                shape.Found = {last.Found.Entry, last.Found.Era, false};
                nearLast = at + 1;
                return;
            }
        }
    };
    // A figure's limb read anew, as when the figure walks, mostly keeps its picture, only moved:
    // the same texels over a reach of the same size.
    const auto findLimbNearLast = [&](Shape& shape) {
        findNearLast(shape, [&](const Shape& last) {
            return last.Texels == shape.Texels && last.Reach.Width == shape.Reach.Width &&
                   last.Reach.Height == shape.Reach.Height;
        });
    };
    const auto addAlone = [&](const Triangle& triangle) {
        const std::array<DrawVertex, 3> corners{triangle[0].Vertex, triangle[1].Vertex,
                                                triangle[2].Vertex};
        Shape shape{.Batch = b, .First = static_cast<int>(_pieces.size())};
        SignTriangle(shape, stateSignature, corners.data(), textureSize, bounds);
        if (shape.Reach.IsEmpty()) return;
        findLimbNearLast(shape);
        _shapes.push_back(shape);
        _pieces.insert(_pieces.end(), corners.begin(), corners.end());
    };
    const auto addRectangle = [&](const DrawVertex& min, const DrawVertex& max) {
        std::optional<Shape> shape = RectangleShape(min, max, textureSize);
        if (!shape) return;
        shape->Batch = b;
        SignRectangle(*shape, stateSignature, min, max, textureSize, bounds);
        if (shape->Reach.IsEmpty()) return;
        if (shape->Drawn == Shape::Form::Copy) {
            findNearLast(*shape, [&](const Shape& last) {
                return last.From == shape->From && last.Flip == shape->Flip &&
                       last.To.Width == shape->To.Width && last.To.Height == shape->To.Height;
            });
        }
        _shapes.push_back(*shape);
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
        findLimbNearLast(shape);
        _shapes.push_back(shape);
        _pieces.insert(_pieces.end(), pair, pair + 6);
    };
    Reading reading;
    for (int i = start; i + 2 < batch.Count;) {
        if (i + 5 < batch.Count && IsPlainPicture(vertices + i, reading.Held())) {
            if (const Triangle* last = reading.Held()) addAlone(*last);
            reading = Reading();
            addRectangle(vertices[i], vertices[i + 2]);
            i += 6;
        } else if (i + 5 < batch.Count && IsMirroredPair(vertices + i)) {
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
        if (tookTheRest(i)) return true;
        for (int taken = tookTheSame(i); taken != i; taken = tookTheSame(i)) {
            i = taken;
            reading = Reading();
            if (tookTheRest(i)) return true;
        }
    }
    if (const Triangle* last = reading.Held()) addAlone(*last);
    return true;
}

// As the renderer takes two triangles that make an upright rectangle: it copies the texels
// between the corners, truncated, mirrored where they run the other way, or fills the rectangle
// with its tint where they have no width or height.
std::optional<Shape> ShapeReading::RectangleShape(const DrawVertex& min, const DrawVertex& max,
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

} // namespace Host

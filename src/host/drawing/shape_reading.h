// How SDL's software renderer reads a draw list: which triangles it takes together as a rectangle
// to copy or fill and which it draws alone, each such shape signed by what its pixels depend on.
#pragma once

#include "engine/base/list.h"
#include "engine/drawing/draw_damage.h"
#include "engine/drawing/draw_list.h"
#include "host/drawing/triangle_pictures.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct SDL_Texture;

namespace Host {

// The rectangle around both; an empty one adds nothing.
Engine::PixelRect Union(const Engine::PixelRect& a, const Engine::PixelRect& b);

// Adds the triangle to `pieces`, in pieces that the software renderer draws without reading
// outside the texture (see shape_reading.cpp).
void AddInSafePieces(std::vector<Engine::DrawVertex>& pieces, const Engine::DrawVertex& a,
                     const Engine::DrawVertex& b, const Engine::DrawVertex& c);

// A vertex as the software renderer tells them apart: by the place where it was handed in,
// except that one equal to a vertex of the triangle before it counts as that one.
struct Seen {
    int Id;
    Engine::DrawVertex Vertex;
};
using Triangle = std::array<Seen, 3>;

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

    Turn Take(const Engine::DrawVertex* triangle);

    // After `Alone` or `Mended`.
    const Triangle& Before() const { return _before; }
    // After `Together`, the rectangle's upper left and lower right corners.
    const Engine::DrawVertex& UpperLeft() const { return _corners.first->Vertex; }
    const Engine::DrawVertex& LowerRight() const { return _corners.second->Vertex; }
    // The last triangle, still held at the end of the batch.
    const Triangle* Held() const { return _isHolding ? &_held : nullptr; }

private:
    Triangle _held{}, _before{};
    std::pair<const Seen*, const Seen*> _corners;
    bool _isHolding = false;
    int _nextId = 0;
};

// What the software renderer makes of a batch's triangles when it is handed them together, as
// `Painter::PaintPlainly` hands them: two neighbours that make an upright rectangle of one tint
// are copied from the texture as a rectangle of pixels, or filled with their tint where they show
// no texel across; every other triangle is drawn alone. Found once a painting, from the whole
// list, so that any part of the output can be painted as it is in the whole, and signed by what
// its pixels depend on, so that only what the renderer paints differently is painted again.
struct Shape {
    // A mirrored pair of triangles has its six vertices in the pieces.
    enum class Form : std::uint8_t { Batch, Triangle, Copy, Fill, Mirrored };
    Form Drawn = Form::Triangle;
    // SDL's flip: 1 across, 2 upside down.
    std::uint8_t Flip = 0;
    int Batch = 0;
    // A whole batch's first vertex in the list, or a triangle's in the pieces.
    int First = 0;
    // Of a copy or a fill, its tint.
    Engine::Pixel Tint;
    // The pixels it can touch, within its batch's clip.
    Engine::PixelRect Reach;
    // Of the software renderer's shapes, what its pixels depend on, and the texels it reads.
    std::uint64_t Signature = 0;
    Engine::PixelRect Texels;
    // Of a copy, the texels, and where they go in the output; of a fill, where it goes.
    Engine::PixelRect From;
    Engine::Rect To;
    // Where its scaled or kept picture was found when it was last painted: a shape taken
    // again finds it there, checked by its key.
    mutable TrianglePictures::Recall Found;
    // What it hides of what comes before it, as the painter last worked it out, and what that
    // depended on then: a shape taken again keeps it while the pictures it may copy stay as they
    // were. 0 when it was never worked out.
    mutable Engine::PixelRect Hides;
    mutable std::uint64_t HidesWhile = 0;
};
// Two cache lines: the shapes of a list are copied and read again in every paint.
static_assert(sizeof(Shape) <= 128);

// Reads each draw list into shapes, taking those of what is the same as in the last list read
// again. For any renderer but the software one, each batch is one shape, which reaches everywhere.
class ShapeReading {
public:
    explicit ShapeReading(bool isSoftware) : _isSoftware(isSoftware) {}

    // A batch whose texture is missing is left out.
    void Find(const Engine::DrawList& list, Engine::Vec2Int outputSize,
              const Engine::List<SDL_Texture*>& textures,
              const Engine::List<Engine::Vec2Int>& textureSizes);
    const std::vector<Shape>& Shapes() const { return _shapes; }
    // Where the shapes of the batch numbered so begin, those of the next batch ending them; the
    // end of the shapes past the last batch.
    int FirstShapeOf(std::size_t batch) const {
        return batch < _read.size() ? _read[batch].FirstShape : static_cast<int>(_shapes.size());
    }
    // The triangles of the shapes, and a triangle's safe pieces.
    const std::vector<Engine::DrawVertex>& Pieces() const { return _pieces; }
    // The next list is read afresh, with nothing taken again.
    void Forget();

private:
    // Of each batch of the list last read, its generation and where its shapes and their
    // triangles begin, and that list's output size; while a list is read, the last one's shapes
    // and triangles are kept apart, to be taken again.
    struct ReadBatch {
        Engine::DrawBatch Batch;
        std::uint64_t Generation;
        int FirstShape, FirstPiece, FirstClean;
        // Of the last list's, when this list's batch in its place was placed over its shapes,
        // which are then no longer there to be taken again.
        bool IsPlacedOver = false;
    };
    // A place in a batch, in vertices from its first, where the renderer's reading holds no
    // triangle and starts afresh, and how many shapes and triangles of shapes were found before it:
    // the shapes after it depend only on the vertices after it.
    struct Clean {
        int Vertex, Shape, Piece;
    };
    // Where the shapes of a batch of the last list read end, and its clean places.
    struct ReadEnd {
        int Shape, Piece, Clean;
    };

    bool IsOfLastGeneration(std::size_t batch) const;
    void TakeBatchAgain(std::size_t batch);
    // How far from its place in the last list read a batch copied whole is looked for.
    static constexpr std::size_t MovedNear = 16;
    bool TookMovedBatchAgain(std::size_t batch);
    // False when the batch is as in the last list read, and nothing was found: it is to be taken
    // again whole.
    bool FindBatchShapes(int batch, const Engine::DrawList& list, Engine::Vec2Int textureSize);
    ReadEnd LastReadEnd(std::size_t batch) const;
    // Takes shapes, their triangles and clean places of the last list read again.
    void TakeAgain(int fromShape, int fromPiece, int fromClean, const ReadEnd& to);
    // Where the next batch's shapes and triangles begin.
    int NextShape() const;
    int NextPiece() const;
    // Puts what the batch found, after the last list's from `found` on, after what is placed so
    // far: over the last list's batch, as long as it found as many shapes and triangles as that
    // had; otherwise the last list's are moved apart, and the rest of the list is read as it is
    // read afresh.
    void Place(int batch, const ReadEnd& found);
    // Of shapes that moved, with the clean places from `firstClean` on, by so many shapes and
    // triangles.
    void Renumber(int firstShape, int shapes, int firstClean, int shapesMoved, int piecesMoved);
    std::optional<Shape> RectangleShape(const Engine::DrawVertex& min,
                                        const Engine::DrawVertex& max,
                                        Engine::Vec2Int textureSize) const;

    bool _isSoftware;
    Engine::Vec2Int _outputSize;
    // While the batches read so far found as many shapes and triangles as in the last list read,
    // the last list's stay in `_shapes` and `_pieces`, and this list's are placed over them: the
    // batches taken again whole after those, such as the canvases' after the world's, are in place
    // already. Until then, `_placed` counts those of this list, and what a batch finds goes after
    // the last list's, where `_lastEnd` says they end.
    bool _isInPlace = false;
    ReadEnd _placed{}, _lastEnd{};
    std::vector<Shape> _shapes, _lastShapes;
    std::vector<Engine::DrawVertex> _pieces, _lastPieces, _split;
    // Of each batch of the list last read, its vertices, to find what of a batch that changed is
    // as it was: a batch of the same generation as then keeps them, and only the others are
    // copied.
    std::vector<std::vector<Engine::DrawVertex>> _readVertices;
    std::vector<ReadBatch> _read, _lastRead;
    std::vector<Clean> _cleans, _lastCleans;
    Engine::Vec2Int _readSize;
};

} // namespace Host

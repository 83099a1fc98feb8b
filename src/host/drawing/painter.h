// Draws the current process's scene and canvases with an SDL renderer.
#pragma once

#include "engine/drawing/draw_damage.h"
#include "engine/drawing/frame_builder.h"
#include "host/drawing/opaque_texels.h"
#include "host/drawing/triangle_pictures.h"

#include <optional>
#include <span>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace Host {

// Needs `InstallFonts`. Destroy it before its renderer.
class Painter final : private Engine::IRasterDevice {
public:
    // A software renderer made for a surface rather than a window is given that surface, whose
    // pixels the painter then blends kept pictures into itself.
    explicit Painter(SDL_Renderer* renderer, Engine::Atlas::Pace pace = Engine::Atlas::Pace::Steady,
                     SDL_Surface* output = nullptr);
    Painter(const Painter&) = delete;
    ~Painter() override;

    // The part of painting that needs no drawing: culling, sorting and batching.
    const Engine::DrawList& Prepare();
    // Whether the last `Prepare` rasterised pictures that were shown for the first time, or at a
    // new size.
    bool HasRasterised() const { return _atlas.StoredThisFrame() > 0; }
    // Clears and fills the renderer's whole output. The caller presents it.
    void Paint();
    // Paints only where the picture changed since the last call, into an output that keeps its
    // pixels, as a software renderer's does; any other output is painted whole when anything
    // changed. The result is what `Paint` gives. Returns where it painted, nothing when nothing
    // changed; the caller presents that.
    const std::vector<Engine::PixelRect>& Repaint(bool keepsPixels);
    // The same for a list of this painter's textures made otherwise than by `Prepare`.
    void Paint(const Engine::DrawList& list);
    const std::vector<Engine::PixelRect>& Repaint(const Engine::DrawList& list, bool keepsPixels);
    // The next `Repaint` paints everything: the output lost its picture.
    void RepaintWhole() { _damage.Forget(); }
    // For when the renderer has lost its textures.
    void ForgetTextures();
    // In texels.
    Engine::Vec2Int TextureSize(int texture) const { return _textureSizes[texture]; }
    // Paints the whole output, as `Paint` does, the way the renderer draws the list when handed it
    // batch by batch: each triangle of it, what an opaque window hides too, with nothing cut or
    // kept, but for one thing that `Paint` does otherwise on purpose: two triangles that are no
    // rectangle are not taken for one (see painter.cpp). `Paint` and `Repaint` must give the same,
    // pixel for pixel; this is only slower.
    void PaintPlainly();
    void PaintPlainly(const Engine::DrawList& list);

    // Of the last `Paint` or `Repaint`, the shapes that it drew, over all its areas, and how many
    // of them were opaque copies, copied without blending.
    struct Counts {
        int Shapes = 0, PlainCopies = 0;
    };
    const Counts& LastCounts() const { return _counts; }

private:
    struct ScaledKey {
        int Texture, X, Y, Width, Height, ToWidth, ToHeight;
        // SDL's flip: 1 across, 2 upside down.
        int Flip;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& key) const;
    };
    struct Scaled {
        SDL_Texture* Texture;
        int LastUse;
        // The largest rectangle of its pixels that are all opaque.
        Engine::PixelRect Opaque;
    };

    // What the software renderer makes of a batch's triangles when it is handed them together, as
    // `PaintPlainly` hands them: two neighbours that make an upright rectangle of one tint are
    // copied from the texture as a rectangle of pixels, or filled with their tint where they show
    // no texel across; every other triangle is drawn alone. Found once a painting, from the whole
    // list, so that any part of the output can be painted as it is in the whole, and signed by
    // what its pixels depend on, so that only what the renderer paints differently is painted
    // again.
    struct Shape {
        // A mirrored pair of triangles has its six vertices in `_pieces`.
        enum class Form : std::uint8_t { Batch, Triangle, Copy, Fill, Mirrored };
        Form Drawn = Form::Triangle;
        // SDL's flip: 1 across, 2 upside down.
        std::uint8_t Flip = 0;
        int Batch = 0;
        // A whole batch's first vertex in the list, or a triangle's in `_pieces`.
        int First = 0;
        // The pixels it can touch, within its batch's clip.
        Engine::PixelRect Reach;
        // Of the software renderer's shapes, what its pixels depend on, and the texels it reads.
        std::uint64_t Signature = 0;
        Engine::PixelRect Texels;
        // Of a copy, the texels, and where they go in the output; of a fill, where it goes.
        Engine::PixelRect From;
        Engine::Rect To;
        Engine::Pixel Tint;
        // Where its scaled or kept picture was found when it was last painted: a shape taken
        // again finds it there, checked by its key.
        mutable TrianglePictures::Recall Found;
    };

    // Where `PaintCopy` puts a copy: the texels that it reads, and the whole pixels that it
    // writes before the clip; a copy that the renderer scales itself only where it goes.
    struct Placement {
        enum class Way : std::uint8_t { Nowhere, Copied, Scaled, ByRenderer };
        Way Taken = Way::Nowhere;
        Engine::PixelRect From, To;
    };

    void MeasureOutput();
    void ReachOutput();
    void FindShapes(const Engine::DrawList& list);
    bool FindShapesAgain(int batch, const Engine::DrawList& list);
    void FindBatchShapes(int batch, const Engine::DrawList& list);
    static void SignTriangle(Shape& shape, std::uint64_t state, const Engine::DrawVertex* triangle,
                             Engine::Vec2Int textureSize, const Engine::PixelRect& bounds);
    static void SignRectangle(Shape& shape, std::uint64_t state, const Engine::DrawVertex& min,
                              const Engine::DrawVertex& max, Engine::Vec2Int textureSize,
                              const Engine::PixelRect& bounds);
    std::optional<Shape> RectangleShape(const Engine::DrawVertex& min,
                                        const Engine::DrawVertex& max,
                                        Engine::Vec2Int textureSize) const;
    void PaintArea(const Engine::DrawList& list, const Engine::PixelRect& area,
                   std::span<const int> shapes);
    void PaintTriangles(const Engine::DrawBatch& batch, const Engine::DrawVertex* vertices,
                        int count);
    std::optional<std::size_t> LastHiding(const Engine::DrawList& list,
                                          const Engine::PixelRect& area,
                                          std::span<const int> shapes);
    Placement Place(const Engine::DrawBatch& batch, const Shape& copy) const;
    bool IsOpaqueOver(const Engine::DrawBatch& batch, const Shape& copy, const Placement& placed,
                      const Engine::PixelRect& pixels);
    void PaintCopy(const Engine::DrawBatch& batch, const Shape& copy, const SDL_Rect& clip);
    bool CopyPlainly(SDL_Texture* texture, Engine::Vec2Int from, const SDL_Rect& to, bool isOpaque);
    static ScaledKey KeyOf(const Engine::DrawBatch& batch, const Shape& copy,
                           const Placement& placed);
    const Scaled* ScaledPicture(const ScaledKey& key, TrianglePictures::Recall& found);
    SDL_Texture* Readable(SDL_Texture* scaled, Engine::Vec2Int size);
    void DropUnusedScaled();

    Engine::Bitmap RenderSvg(const std::string& svg, int width) override;
    Engine::Bitmap RenderEmoji(const std::string& emoji, int side) override;
    Engine::GlyphBitmap RenderGlyph(const Engine::GlyphShape& glyph) override;
    bool IsEmoji(char32_t code) override;
    int CreateTexture(Engine::Vec2Int size) override;
    void Upload(int texture, Engine::Vec2Int at, const Engine::Bitmap& bitmap) override;
    void DropTextures() override;

    SDL_Renderer* _renderer;
    bool _isSoftware;
    SDL_Surface* _givenOutput;
    // The output's pixels, reached as `ReachOutput` reaches them, where the painter copies
    // pictures onto them itself.
    SDL_Surface* _plainOutput = nullptr;
    Engine::List<SDL_Texture*> _textures;
    Engine::List<Engine::Vec2Int> _textureSizes;
    Engine::Vec2Int _outputSize;
    // Scaled copies of pictures, for the software renderer, which scales a picture anew each time
    // it is drawn.
    std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> _scaled;
    std::int64_t _scaledBytes = 0;
    // Counts the times that scaled pictures were let go, which a shape's `Found` misses.
    std::uint32_t _scaledEra = 1;
    OpaqueTexels _opaque;
    Counts _counts;
    TrianglePictures _triangles{_renderer};
    int _paints = 0;
    Engine::DrawDamage _damage;
    std::vector<Engine::PixelRect> _painted;
    std::vector<Shape> _shapes;
    // The triangles of `_shapes`, and a triangle's safe pieces.
    std::vector<Engine::DrawVertex> _pieces, _split;
    // Of each batch of the list last read, where its shapes and their triangles begin, and that
    // list's vertices and output size; while a list is read, the last one's shapes and triangles
    // are kept apart, to be taken again.
    struct ReadBatch {
        Engine::DrawBatch Batch;
        int FirstShape, FirstPiece, FirstClean;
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
    ReadEnd LastReadEnd(std::size_t batch) const;
    // Takes shapes, their triangles and clean places of the last list read again.
    void TakeAgain(int fromShape, int fromPiece, int fromClean, const ReadEnd& to);
    std::vector<ReadBatch> _read, _lastRead;
    std::vector<Clean> _cleans, _lastCleans;
    std::vector<Shape> _lastShapes;
    std::vector<Engine::DrawVertex> _lastPieces, _readVertices;
    Engine::Vec2Int _readSize;
    Engine::Atlas _atlas;
    Engine::FrameBuilder _builder{_atlas};
    // Of each area painted, the shapes of `_shapes` that reach it, in their order: found for all
    // the areas in one walk of the shapes, so that an area visits only its own.
    void FindAreaShapes(std::span<const Engine::PixelRect> areas);
    std::vector<std::vector<int>> _areaShapes;
};

// Paints a PNG of the display's size, with no display and no SDL_Init. Throws a FileError.
void SaveScreenshot(const std::string& path);
// The same picture in memory; empty when it cannot be painted. Plainly, as `PaintPlainly` paints.
Engine::Bitmap PaintScreenshot(bool isPlain = false);

} // namespace Host

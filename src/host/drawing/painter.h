// Draws the current process's scene and canvases with an SDL renderer.
#pragma once

#include "engine/drawing/draw_damage.h"
#include "engine/drawing/frame_builder.h"
#include "host/drawing/opaque_texels.h"
#include "host/drawing/plain_blits.h"
#include "host/drawing/scaled_pictures.h"
#include "host/drawing/shape_reading.h"
#include "host/drawing/still_layers.h"
#include "host/drawing/triangle_pictures.h"

#include <array>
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
    // For measuring what a repaint painted and why.
    Engine::DrawDamage& Damage() { return _damage; }
    // For when the renderer has lost its textures.
    void ForgetTextures();
    // In texels.
    Engine::Vec2Int TextureSize(int texture) const { return _textureSizes[texture]; }
    // Paints the whole output, as `Paint` does, the way the renderer draws the list when handed it
    // batch by batch: each triangle of it, what an opaque window hides too, with nothing cut or
    // kept, but for one thing that `Paint` does otherwise on purpose: two triangles that are no
    // rectangle are not taken for one (see shape_reading.cpp). `Paint` and `Repaint` must give the
    // same, pixel for pixel; this is only slower.
    void PaintPlainly();
    void PaintPlainly(const Engine::DrawList& list);

    // Of the last `Paint` or `Repaint`, the shapes that it drew, over all its areas, how many of
    // them were opaque copies, copied without blending, how many tiles started from the kept
    // pixels of their still shapes, how many of those from the kept pixels of only the first of
    // them, how many groups of tiles that start so were painted, how many copies of pictures all
    // of one pixel were blended by looking up what the renderer makes of each byte, how many
    // tinted copies the painter made itself, how many of those were of a picture kept tinted, and
    // how many tints it measured; how many shapes were signed one by one, not taken with their
    // batch as they were signed before; and how many pictures it scaled.
    struct Counts {
        int Shapes = 0, PlainCopies = 0, StillTiles = 0, PartlyStillTiles = 0, Groups = 0,
            UniformCopies = 0, TintedCopies = 0, KeptTints = 0, MeasuredTints = 0, SignedShapes = 0,
            ScaledPictures = 0;
        // Pixels that shapes were painted over, each area once however many shapes it has, and
        // pixels copied back from the kept still pixels.
        double PaintedPixels = 0, RestoredPixels = 0;
    };
    const Counts& LastCounts() const { return _counts; }

private:
    // Where `PaintCopy` puts a copy: the texels that it reads, and the whole pixels that it
    // writes before the clip; a copy that the renderer scales itself only where it goes.
    struct Placement {
        enum class Way : std::uint8_t { Nowhere, Copied, Scaled, ByRenderer };
        Way Taken = Way::Nowhere;
        Engine::PixelRect From, To;
    };

    void MeasureOutput();
    void ReachOutput();
    void PaintArea(const Engine::DrawList& list, const Engine::PixelRect& area,
                   std::span<const int> shapes);
    // Of an area's tiles, where the first moving shape that reaches each comes among the area's
    // shapes, and what the still ones before it are signed by.
    struct TileStart {
        std::size_t FirstMoving;
        std::uint64_t Signature;
        // Just after the last still shape that reaches the tile before its first moving one, and
        // where the shapes begin that its group paints over all its tiles.
        std::size_t StillEnd, Split;
        // Just after the first of those still shapes whose pixels the tile keeps; 0 when none.
        std::size_t HeldEnd;
        // What its still shapes read.
        StillLayers::Reads Reads = {};
    };
    void PaintFromStill(const Engine::DrawList& list, const Engine::PixelRect& area,
                        std::span<const int> shapes);
    std::size_t CommonSplit(std::size_t count);
    void PaintGroup(const Engine::DrawList& list, const Engine::PixelRect& group,
                    std::span<const int> shapes, std::size_t split, const Engine::PixelRect& area);
    // Copies those tiles of a row back from the pixels kept of their still shapes, within `clip`.
    void Restore(int column, int row, int count, const Engine::PixelRect& clip);
    // Paints the shapes from `first` on; unless `isUnder`, from the last that hides the rectangle,
    // or from the background, whatever `first` is.
    void PaintShapes(const Engine::DrawList& list, const Engine::PixelRect& rect,
                     std::span<const int> shapes, std::size_t first, bool isUnder);
    void PaintTriangles(const Engine::DrawBatch& batch, const Engine::DrawVertex* vertices,
                        int count);
    std::optional<std::size_t> LastHiding(const Engine::DrawList& list,
                                          const Engine::PixelRect& area,
                                          std::span<const int> shapes);
    Placement Place(const Engine::DrawBatch& batch, const Shape& copy) const;
    bool IsOpaqueOver(const Engine::DrawBatch& batch, const Shape& copy, const Placement& placed,
                      const Engine::PixelRect& pixels);
    void PaintCopy(const Engine::DrawBatch& batch, const Shape& copy, const SDL_Rect& clip);
    // Plainly, or tinted when `tinted` is given.
    bool CopyPlainly(SDL_Texture* texture, Engine::Vec2Int from, const SDL_Rect& to, bool isOpaque,
                     const TintedBlit* tinted = nullptr);
    // A tinted copy of the part of a scaled picture from its pixels kept tinted; false where there
    // are none.
    bool BlendKeptTint(const ScaledPictures::Key& key, const Shape& copy, int mode,
                       const SDL_Rect& part, const SDL_Rect& to);
    // The renderer's tinted copy onto the output's format, when the painter can make it.
    const TintedBlit* TintedCopy(Engine::Pixel tint, int mode);
    // SDL's blend mode for a copy of the batch.
    static int ModeOf(const Engine::DrawBatch& batch, bool isOpaque);
    bool BlendUniformly(Engine::Pixel picture, Engine::Pixel tint, int mode, const SDL_Rect& to);
    static bool MayHide(const Engine::DrawBatch& batch, const Shape& copy);
    // `isLasting` is told false when the answer may change with no change to the texture: a scaled
    // picture not kept yet hides nothing until it is.
    Engine::PixelRect HiddenBy(const Engine::DrawBatch& batch, const Shape& copy,
                               bool* isLasting = nullptr) const;
    // The same, kept with the shape while it lasts and what it depends on stays: which texels of
    // the shape's texture are known to be opaque, and the `era`, which signs the output's size, the
    // textures' life and the scaled pictures let go.
    Engine::PixelRect KeptHiddenBy(const Engine::DrawBatch& batch, const Shape& copy,
                                   std::uint64_t era) const;
    // What the shapes of a batch are kept with, in `KeptHiddenBy`, while they hide as they did.
    std::uint64_t HidesKey(int texture, std::uint64_t era) const;
    // Signs the shapes read, batch by batch, each batch of the same generation as in the last
    // list whose shapes all hide as they did taken as it was signed then.
    void MarkShapes(const Engine::DrawList& list);
    static ScaledPictures::Key KeyOf(const Engine::DrawBatch& batch, const Shape& copy,
                                     const Placement& placed);
    const ScaledPictures::Scaled* ScaledPicture(const ScaledPictures::Key& key,
                                                TrianglePictures::Recall& found);
    // After each painting: lets go of the scaled and triangle pictures not shown lately.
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
    // Counts the times that the textures were let go, or lost by the renderer.
    std::uint32_t _textureLives = 0;
    Engine::Vec2Int _outputSize;
    OpaqueTexels _opaque;
    ScaledPictures _scaled{_renderer, _isSoftware, _opaque};
    Counts _counts;
    TrianglePictures _triangles{_renderer};
    // The renderer's copies of pictures all of one pixel, lately used, by the picture, the tint,
    // the blend mode and the output's format.
    struct UniformKey {
        std::uint32_t Picture, Tint;
        int Mode;
        std::uint32_t Format;
        bool operator==(const UniformKey&) const = default;
    };
    using UniformEntry = std::pair<UniformKey, std::optional<UniformBlend>>;
    static constexpr std::size_t MostUniformBlends = 16;
    std::vector<UniformEntry> _uniformBlends;
    struct UniformKeyHash {
        std::size_t operator()(const UniformKey& key) const;
    };
    // The same for tinted copies of any picture, by the tint, the blend mode and the output's
    // format, with the last paint that used each. A fading tint makes one in each of its frames;
    // once there are too many, those that this paint did not use are let go, so that the tints of
    // a crowd's clothes, used in every paint, stay however many fade beside them.
    struct KeptTint {
        std::optional<TintedBlit> Blit;
        int LastUse = 0;
    };
    static constexpr std::size_t MostTintedBlits = 256;
    std::unordered_map<UniformKey, KeptTint, UniformKeyHash> _tintedBlits;
    // The kept tint of the key, measured when there is none.
    KeptTint& KeptTintOf(const UniformKey& key);
    // A tint looked for lately, and where it is kept, which holds while no kept tint has been let
    // go since (`_tintsLetGo`): most copies of a paint ask for the tint of the one before, or of
    // one a few copies back, and each search of the kept tints went through memory gone cold.
    struct RecentTint {
        UniformKey Looked{};
        KeptTint* Found = nullptr;
        std::uint32_t LetGo = 0;
    };
    static constexpr std::size_t RecentTintCount = 64;
    std::array<RecentTint, RecentTintCount> _recentTints{};
    std::uint32_t _tintsLetGo = 1;
    int _paints = 0;
    Engine::DrawDamage _damage;
    // Of each batch of the list last signed, the key that all its shapes that may hide something
    // were kept with; 0 when one was not kept.
    std::vector<std::uint64_t> _batchHides;
    std::vector<Engine::PixelRect> _painted;
    ShapeReading _reading{_isSoftware};
    // A triangle's safe pieces, as `PaintPlainly` hands them over.
    std::vector<Engine::DrawVertex> _split;
    Engine::Atlas _atlas;
    Engine::FrameBuilder _builder{_atlas};
    // Of each area painted, the shapes read that reach it, in their order: found for all
    // the areas in one walk of the shapes, so that an area visits only its own.
    void FindAreaShapes(std::span<const Engine::PixelRect> areas);
    std::vector<std::vector<int>> _areaShapes;
    // Of each row of tiles, the areas that reach it, a bit each.
    std::vector<std::uint64_t> _areaRows;
    // Only in `Repaint`, where the output keeps its pixels and they can be reached.
    StillLayers _still;
    bool _usesStill = false;
    // Only in `Repaint`, where the output keeps its pixels: only the part of each area that may
    // differ from the last picture is painted.
    bool _paintsChangedOnly = false;
    SDL_Surface* _reached = nullptr;
    std::vector<TileStart> _tileStarts;
    std::vector<std::uint64_t> _tileStills;
    std::vector<std::pair<Engine::PixelRect, std::size_t>> _groups;
    std::vector<std::size_t> _openGroups, _stillOpenGroups;
    std::vector<int> _groupShapes, _runShapes;
    std::vector<std::size_t> _groupPlaces;
    std::vector<std::uint8_t> _rowAgain;
    std::vector<int> _splitCounts;
};

// Paints a PNG of the display's size, with no display and no SDL_Init. Throws a FileError.
void SaveScreenshot(const std::string& path);
// The same picture in memory; empty when it cannot be painted. Plainly, as `PaintPlainly` paints.
Engine::Bitmap PaintScreenshot(bool isPlain = false);

} // namespace Host

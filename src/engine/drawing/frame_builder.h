// Turns what the main camera sees, and then the canvases, into a draw list.
#pragma once

#include "engine/drawing/kept_branches.h"
#include "engine/drawing/mesh.h"
#include "engine/stage/stage.h"
#include "engine/widgets/canvas.h"

namespace Engine {

class Image;

class FrameBuilder {
public:
    explicit FrameBuilder(Atlas& atlas) : _atlas(atlas) {}

    // The output may have more or fewer pixels than the screen. The list holds until the next call.
    const DrawList& Build(Vec2Int outputSize);
    // Whether an opaque window over the whole output drops what was drawn before it, as it does
    // unless told otherwise; what it hides cannot show, so the picture stays the same.
    void SetDropsHidden(bool dropsHidden) { _dropsHidden = dropsHidden; }
    // Whether a graphic's triangles are taken from the last time they were made while nothing
    // that they are made from has changed, as they are unless told otherwise; the list stays the
    // same.
    void SetReusesMeshes(bool reusesMeshes) { _reusesMeshes = reusesMeshes; }
    // Whether the canvases are walked in the order that they keep while nothing below them changes
    // shape, as they are unless told otherwise; the list stays the same.
    void SetKeepsWalks(bool keepsWalks) { _keepsWalks = keepsWalks; }

private:
    struct CanvasView {
        CanvasMode Mode;
        // Output pixels to a layout unit, where nothing is scaled.
        float Density;
    };

    // What the camera and the canvases show, into `_list`; again, with the world's sprites where
    // they were placed before. Everything before `hider` is left out, unwalked: false when it did
    // not hide the whole output again, so that the list lacks what shows.
    bool Collect(bool isAgain, const Graphic* hider);
    void AddCanvas(const Canvas& canvas);
    void AddGraphic(const Graphic& graphic, const Shading& shading, const CanvasView& view);
    // The graphic's triangles in its own space, before its node's mesh effects.
    const List<MeshVertex>& MeshOf(const Graphic& graphic, const Image* image, const Text* text,
                                   const MeshContext& context);
    // Adds again what `kept` holds, added to an earlier list: copied from the list before this
    // one where that holds it (left where it lies when in the same place), from `previousAt` on, so
    // that a batch copied whole keeps its generation; `previousAt` is -1 where it does not, and
    // moves past what is copied.
    void AddAgain(const DrawState& state, std::span<const DrawVertex> kept, int& previousAt);
    // Where the list before this one holds `count` vertices added when a list numbered `listedIn`
    // was made, from `listedAt` on; -1 where it does not hold them.
    int PreviousPlace(std::uint64_t listedIn, int listedAt, std::size_t count) const;
    // Keeps what it adds in `keeper` too, unless that is null.
    void AddMesh(const List<MeshVertex>& vertices, const Affine& toOutput, const Shading& shading,
                 bool snapsToPixels, DrawnGraphic* keeper);
    bool HidesOutput(const Image& image, const Shading& shading, const Affine& toOutput) const;
    // Asks the atlas for the pictures under the roots, at the densities at which they would be
    // drawn; while it gathers they are noted, and afterwards stored.
    void AskAhead(const List<Handle<Node>>& roots);
    void AskWhenIdle();
    Affine ToOutput(const Affine& toScreen) const;

    Atlas& _atlas;
    DrawList _list;
    Mesh _mesh;
    Mesh _aheadMesh;
    // A kept mesh with its node's effects applied.
    List<MeshVertex> _effected;
    // The stage's list, which holds until it collects again, and its count.
    const std::vector<PlacedSprite>* _placed = nullptr;
    std::uint64_t _placedIn = 0;
    bool _isPlacedCurrent = false;
    // The last graphic that hid the whole output, in the last list and so far in this one; while
    // collecting, what comes before `_skippedTo` is left out.
    Handle<const Graphic> _lastHider;
    const Graphic* _hider = nullptr;
    const Graphic* _skippedTo = nullptr;
    Rect _output;
    Affine _screenToOutput;
    bool _dropsHidden = true;
    bool _reusesMeshes = true;
    bool _keepsWalks = true;

public:
    // Whether the stage leaves out the single sprites that cannot show, and a world sprite placed
    // as in the last list, while the atlas has let go of no picture, is copied into the list as it
    // was, as they are unless told otherwise; the list stays the same.
    void SetKeepsWorld(bool keepsWorld) { _keepsWorld = keepsWorld; }

private:
    // Everything that a world sprite's triangles are made from, compared byte for byte.
    struct WorldSpriteKey {
        const Sprite* Picture = nullptr;
        const void* Art = nullptr;
        std::uint64_t AtlasGeneration = 0;
        Vec2 Position, Scale;
        float Roll = 0;
        Color Tint;
        float Glow = 0;
    };
    static_assert(sizeof(WorldSpriteKey) == 3 * 8 + 10 * 4, "compared with its padding");
    struct DrawnWorldSprite {
        WorldSpriteKey Key;
        // -1 where it lay outside the output and added nothing.
        int Texture = -1;
        // Where its first vertex went in the list that the world's sprites last went into. With
        // the key and the texture, all that a sprite copied from that list reads, in two lines.
        int ListedAt = 0;
        // The corners of its quad, whose two triangles it adds; its glow, where it has one, is the
        // same quad in the glow's colour. The world's sprites are copied from one list's to the
        // next in every frame, and most have no glow.
        std::array<DrawVertex, 4> Corners;
    };

    void AddWorldSprites(const std::vector<PlacedSprite>& placed, float pixelsPerUnit);
    // Fills `drawn` with what it added.
    void AddWorldSprite(const PlacedSprite& sprite, float pixelsPerUnit, Atlas::Art& art,
                        DrawnWorldSprite& drawn);
    // Copied from the list before this one from `previousAt` on, where that is not -1.
    void AddDrawnWorldSprite(DrawnWorldSprite& drawn, int previousAt = -1);

    // The pictures' reach, for the stage to leave out the single sprites that cannot show.
    class WorldReach final : public ISpriteReach {
    public:
        explicit WorldReach(Atlas& atlas) : _atlas(atlas) {}
        std::optional<float> ReachOf(const Sprite& picture) override;

    private:
        Atlas& _atlas;
    };

    WorldReach _worldReach{_atlas};
    bool _keepsWorld = true;
    // The world's sprites as the last list drew them, in its order, and this one's so far, while
    // they are not written over the last ones in place.
    std::vector<DrawnWorldSprite> _lastWorld, _nextWorld;
    float _lastWorldPixelsPerUnit = 0;
    Rect _lastWorldOutput;
    // The number of the list that `_lastWorld` went into, and of the stage's list it came from.
    std::uint64_t _lastWorldListedIn = 0;
    std::uint64_t _lastWorldPlacedIn = 0;

    // Each list is numbered anew at each start and drop, never as another one; while one is
    // collected, the one before it is `_list`'s earlier list, which holds the triangles of the
    // graphics that went into it as they were.
    std::uint64_t _listNumber = 0;
    std::uint64_t _previousNumber = 0;

public:
    // Whether a canvas that nothing below it changed since it was last walked adds what it added
    // then, unwalked, as it does unless told otherwise, or while meshes are not reused or walks not
    // kept; the list stays the same. A world canvas keeps it only while the camera stands still.
    void SetKeepsCanvases(bool keepsCanvases) { _keepsCanvases = keepsCanvases; }
    // Of the last `Build`, how many canvases were walked, and how many added what they had kept;
    // how many graphics the walks met, and how many branches of them added what they had kept.
    struct CanvasCounts {
        int Walked = 0, Kept = 0;
        int Graphics = 0, KeptBranches = 0;
    };
    const CanvasCounts& LastCanvasCounts() const { return _canvasCounts; }
    // Whether the last `Build` gave the list before it as it was, with nothing walked or added:
    // the same window hid the output, and nothing that it and all after it add changed.
    bool IsLastListKept() const { return _isListKept; }

private:
    // What a canvas added to the list when it was last walked from a given widget on, with
    // all that it was made from outside the canvas's own tree: while none of that changed and no
    // node below it was marked, it adds the same again. Only what came after the last opaque window
    // it dropped the list for is kept, with that window.
    struct KeptCanvas {
        Handle<const Canvas> Walked;
        const Graphic* From = nullptr;
        std::uint64_t Stamp = 0;
        std::array<Vec3, 2> Place;
        Quat Turn;
        // Of a world canvas, where the main camera stands and how it looks; nothing of a screen
        // one.
        std::array<float, 8> Eye{};
        Shading Above;
        float Density = 0;
        std::uint64_t AtlasGeneration = 0;
        Rect Output;
        Vec2 Screen;
        bool DropsHidden = true;
        // Of the walk: the graphic still to be met after it, the window it dropped the list for
        // last, and what it added after that.
        const Graphic* SkippedTo = nullptr;
        const Graphic* Hider = nullptr;
        bool HasDropped = false;
        std::vector<std::pair<DrawState, int>> Runs;
        // Those vertices are read from the list that they went into last, from `ListedAt` on,
        // while that list holds them; they are copied into `Vertices` only once it is cleared or
        // drops them, so that a canvas walked in every frame, as the HUD with a pulsing button,
        // is not copied out in every frame too.
        std::size_t VertexCount = 0;
        bool OwnsVertices = false;
        std::vector<DrawVertex> Vertices;
        // The number of the list that those went into last, and where in it.
        std::uint64_t ListedIn = 0;
        int ListedAt = 0;
        // What each branch of a walk from the start added.
        KeptBranches Branches;
    };
    // Where the canvas being walked began adding to the list, moved to the start at a drop, and
    // whether what it added can be kept.
    struct CanvasStart {
        std::size_t Batch = 0, Vertex = 0;
        bool HasDropped = false, IsKeepable = false;
    };

    CanvasView ViewOf(const Canvas& canvas) const;
    // What of the main camera places the canvas's widgets on the screen.
    static std::array<float, 8> EyeOf(const Canvas& canvas);
    bool IsKeptUnchanged(const Canvas& canvas, const KeptCanvas& kept,
                         const CanvasView& view) const;
    // Whether all that the canvas's walk reads outside its own tree is as when it was kept.
    bool IsAroundUnchanged(const Canvas& canvas, const KeptCanvas& kept,
                           const CanvasView& view) const;
    // A walk from the start in which the branches that did not change add what they kept.
    void WalkKeepingBranches(const Canvas& canvas, KeptCanvas& kept, const CanvasView& view,
                             const Canvas::Visitor& visit);
    bool AddKeptCanvas(const Canvas& canvas, KeptCanvas& kept, const CanvasView& view);
    // Before the list numbered `number`, `_list` or its earlier list, is made over or drops what
    // it holds: the kept canvases whose vertices lie only there take a copy of them.
    void SaveKeptVertices(std::uint64_t number, bool isEarlier);
    // Whether collecting from `hider` on would give `_list` again: the list was collected from it
    // for the same output, and the same canvases follow it, each adding what it kept, unchanged.
    bool IsListUnchanged(const Graphic* hider) const;
    void KeepCanvas(KeptCanvas& kept);

    bool _keepsCanvases = true;
    std::vector<KeptCanvas> _keptCanvases;
    CanvasStart _canvasStart;
    CanvasCounts _canvasCounts;
    // Of `_list`: the window it was collected from, or null when collected whole, the canvases it
    // walked or added from kept ones, in order, and the sizes it was made for.
    const Graphic* _listFrom = nullptr;
    std::vector<const Canvas*> _listCanvases;
    Rect _listOutput;
    Vec2 _listScreen;
    bool _isListKept = false;
    int _sinceWholeWalk = 0;
};

} // namespace Engine

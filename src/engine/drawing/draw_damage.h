// Finds where a frame's draw list differs from the last one's, so that a host which keeps its last
// picture repaints only there, and shows nothing new when nothing differs.
#pragma once

#include "engine/drawing/draw_list.h"

namespace Engine {

// Whole output pixels, y down.
struct PixelRect {
    int x = 0, y = 0, Width = 0, Height = 0;

    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    PixelRect Intersection(const PixelRect& other) const;
    bool operator==(const PixelRect&) const = default;
};

// Sums values, in order, into one signature.
struct Signer {
    std::uint64_t Sum = 0x9e3779b97f4a7c15ULL;

    // Every bit of the value reaches every bit of the result.
    static std::uint64_t Mixed(std::uint64_t value) {
        value ^= value >> 30;
        value *= 0xbf58476d1ce4e5b9ULL;
        value ^= value >> 27;
        value *= 0x94d049bb133111ebULL;
        return value ^ (value >> 31);
    }
    void Add(std::uint64_t value) { Sum = Mixed(Sum ^ value); }
    // Two values in one word.
    void Add(int low, int high) {
        Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(low)) |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32);
    }
    void Add(const PixelRect& rect) {
        Add(rect.x, rect.y);
        Add(rect.Width, rect.Height);
    }
};

// The output is split into square tiles. A tile's signature follows, in order, every thing drawn
// that can touch it, so a tile whose signature stays the same shows the same pixels.
//
// Most of a frame is drawn as the last one was, so the things marked are compared with the last
// frame's first, and only the tiles that a thing which appeared, vanished or moved among the others
// reaches are signed again. Any other tile is touched by the same things in the same order as
// before, and so keeps its signature.
//
// What a thing drawn is signed by depends on the renderer. `Compare` signs each triangle by its
// bytes, which holds for any renderer. A host that knows what its renderer's pixels depend on
// signs what it draws itself: `Begin`, then `Mark` each thing in order, then `Gather`.
class DrawDamage {
public:
    static constexpr int TileSide = 16;

    // The areas of the output that may differ from the last compared list, as few rectangles made
    // of whole tiles; all of it after `Forget`, at a new size and with a new background.
    const std::vector<PixelRect>& Compare(const DrawList& list, Vec2Int outputSize);
    // Whether the list may show anything new. A list whose batches are of the last one's
    // generations (`DrawList::Generations`), over the same pixels and texels, shows the same
    // picture; this is most frames of a window at rest. When it may, the tiles are cleared for
    // `Mark`.
    bool Begin(const DrawList& list, Vec2Int outputSize);
    // Signs the tiles that `reach`, in output pixels, meets: in `Gather`, only where it may differ.
    // Where the parts of the texture that it reads, `texels`, changed since the last comparison,
    // those tiles are painted again whatever their signatures. A thing that leaves no pixel of what
    // came before it showing over `hides`, as an opaque copy, signs the tiles wholly within that
    // anew, so that what moves under it changes nothing there.
    void Mark(const PixelRect& reach, std::uint64_t signature, int texture, const PixelRect& texels,
              const PixelRect& hides = {});
    // Begins the list's batch numbered `batch`, each in order: what is marked from now on belongs
    // to it. A host that marks a batch only by its vertices and by what they hide, and knows that
    // what they hide is as when it marked the last list compared, says `isAsBefore`: when the batch
    // is of the same generation there and no texel of `texture` changed, its marks of then are
    // taken again, true is returned, and nothing more is to be marked for it.
    bool MarkBatch(std::size_t batch, int texture, bool isAsBefore);
    // The areas that may differ, as `Compare` gives them.
    const std::vector<PixelRect>& Gather();
    // Of the tiles that `area` meets, after `Gather`, the rectangle around the pixels that may
    // differ, within `area`: a thing that moved within a tile reaches only part of it. Empty
    // where nothing there may differ.
    PixelRect ChangedWithin(const PixelRect& area) const;

    // For measuring what drags pixels into a repaint: once asked to, each `Gather` notes the things
    // that it found appeared, vanished or moved, with the batch of the list (or, of one vanished,
    // the last list) that each belongs to.
    struct MovedThing {
        PixelRect Reach;
        std::size_t Batch = 0;
        bool IsLast = false;
    };
    void NoteMoved(bool isNoting) { _isNotingMoved = isNoting; }
    const std::vector<MovedThing>& Moved() const { return _moved; }

    // For when the last picture is lost.
    void Forget() { _isForgotten = true; }
    // What uses this part of the texture, in texels, is painted again: another picture may be where
    // one was.
    void TextureChanged(int texture, Vec2Int textureSize, const PixelRect& area);

private:
    // Of a texture, its size and its parts changed since the last comparison, in texels.
    struct Changes {
        Vec2Int Size;
        std::vector<PixelRect> Texels;
    };

    // A thing marked: the pixels it reaches, from the first to just past the last, its signature,
    // and the tiles it hides, none when the first lies past the last.
    struct Marked {
        int Left, Top, Right, Bottom;
        std::uint64_t Signature;
        int HiddenLeft = 0, HiddenTop = 0, HiddenRight = -1, HiddenBottom = -1;
        bool operator==(const Marked&) const = default;
        // The tiles it meets, from the first to the last.
        int FirstColumn() const { return Left / TileSide; }
        int FirstRow() const { return Top / TileSide; }
        int LastColumn() const { return (Right - 1) / TileSide; }
        int LastRow() const { return (Bottom - 1) / TileSide; }
    };
    // Of a tile, the part of it that things which moved reach, in pixels from its corner, from the
    // first to just past the last: there its pixels may differ from the last picture's, and
    // nowhere else.
    struct Reached {
        std::uint8_t Left = TileSide, Top = TileSide, Right = 0, Bottom = 0;
    };

    bool IsLastList(const DrawList& list) const;
    bool ShowsChanges(int texture, const PixelRect& texels) const;
    void FindMoved();
    void ClearAgain();
    void AddMoved(const Marked& marked);
    void AddMoved(std::size_t at, bool isLast);
    void FindEdits(std::size_t first, std::size_t lastEnd, std::size_t end);
    bool ComesAgainNear(std::size_t before, std::size_t now, std::size_t lastEnd,
                        std::size_t end) const;
    void SignAgain();
    void CountAgain();
    // Whether any tile signed again lies in these columns and rows, within those signed again.
    bool MeetsAgain(int left, int top, int right, int bottom) const;
    void GatherChanged();

    Vec2Int _size, _tiles;
    Pixel _background;
    bool _isForgotten = true;
    std::vector<std::uint64_t> _signatures, _last;
    std::vector<Changes> _changes;
    bool _isTextureChanged = false;
    // The tiles that show changed texels, whatever their signatures.
    std::vector<bool> _repainted;
    std::vector<Marked> _marked, _lastMarked;
    // Of each tile, the part of it that may differ; all of every tile once the picture was lost.
    std::vector<Reached> _reached;
    bool _isAllReached = false;
    // The tiles signed again, a bit for each, in rows of whole words; the first and last rows that
    // have any.
    std::vector<std::uint64_t> _again;
    int _words = 0, _againTop = 0, _againBottom = -1;
    // What `CountAgain` counted.
    std::vector<int> _againBefore;
    bool _isAnyRepainted = false;
    std::vector<std::uint64_t> _lastGenerations, _markedGenerations;
    // Where the marks of each batch begin, with where the last ends, in this list and the last.
    std::vector<std::size_t> _batchMarks, _lastBatchMarks;
    std::uint64_t _lastVersion = 0;
    std::vector<PixelRect> _damage;
    std::vector<std::size_t> _open, _stillOpen;
    bool _isNotingMoved = false;
    std::vector<MovedThing> _moved;
};

} // namespace Engine

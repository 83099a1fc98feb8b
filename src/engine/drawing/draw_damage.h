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

// The output is split into square tiles. A tile's signature follows, in order, every triangle and
// state that can touch it, so a tile whose signature stays the same shows the same pixels.
class DrawDamage {
public:
    static constexpr int TileSide = 16;

    // The areas of the output that may differ from the last compared list, as few rectangles made
    // of whole tiles; all of it after `Forget`, at a new size and with a new background.
    const std::vector<PixelRect>& Compare(const DrawList& list, Vec2Int outputSize);
    // For when the last picture is lost.
    void Forget() { _isForgotten = true; }
    // What uses this part of the texture, in texels, is painted again: another picture may be where
    // one was.
    void TextureChanged(int texture, Vec2Int textureSize, const PixelRect& area);
    // Of each triangle of the last compared list, in order, as `Reach` gives it.
    const std::vector<PixelRect>& Reaches() const { return _reaches; }

    // The pixels that a triangle of the batch can touch, with a pixel's margin: the renderer
    // rounds, and filters across the edge.
    static PixelRect Reach(const DrawBatch& batch, const DrawVertex* triangle, Vec2Int outputSize);

private:
    static PixelRect BoundsOf(const DrawBatch& batch, Vec2Int outputSize);
    static PixelRect ReachWithin(const DrawVertex* triangle, const PixelRect& bounds);
    bool IsLastList(const DrawList& list) const;
    void Sign(const DrawList& list);
    bool UsesChangedTexels(const std::vector<Rect>& changes, const DrawVertex* triangle) const;
    void Gather();

    Vec2Int _size, _tiles;
    Pixel _background;
    bool _isForgotten = true;
    std::vector<std::uint64_t> _signatures, _last;
    // Of each texture, the parts changed since the last comparison, in texture coordinates.
    std::vector<std::vector<Rect>> _changedTexels;
    // The tiles that show changed texels, whatever their signatures.
    std::vector<bool> _repainted;
    std::vector<PixelRect> _reaches;
    std::vector<DrawVertex> _lastVertices;
    std::vector<DrawBatch> _lastBatches;
    std::vector<PixelRect> _damage;
};

} // namespace Engine

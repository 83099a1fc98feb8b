// The base of the widgets that draw: images and texts.
#pragma once

#include "engine/drawing/draw_list.h"
#include "engine/widgets/widget.h"

#include <array>

namespace Engine {

struct MeshVertex {
    // In the graphic's own space.
    Vec2 Position;
    Color Tint;
    Vec2 Uv;
    int Texture = 0;
};

// What drawing last made of a graphic, and what from, so that it takes the same again while none
// of that has changed: its triangles in its own space, and those placed in the output. The keys
// mean nothing outside drawing.
struct DrawnGraphic {
    static constexpr int LongestKey = 48, LongestPlaceKey = 24;
    std::array<std::uint32_t, LongestKey> Key{};
    // 0 when nothing is kept.
    int KeyLength = 0;
    List<MeshVertex> Vertices;

    std::array<std::uint32_t, LongestPlaceKey> PlaceKey{};
    int PlaceKeyLength = 0;
    // The list that `Placed` last went into whole, from `ListedAt` on, while that list still
    // holds it: drawing copies it from there, where it lies beside its neighbours' triangles,
    // rather than from `Placed`. 0 when none does.
    std::uint64_t ListedIn = 0;
    int ListedAt = 0;
    // The texture of `Placed` when it is one run, else -1.
    int OnlyTexture = -1;
    std::vector<DrawVertex> Placed;
    // The texture of each run of `Placed`, and its length.
    std::vector<std::pair<int, int>> Runs;
};

class Graphic : public Widget {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) {
        if (std::exchange(_color, color) != color) MarkLookChanged();
    }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) {
        if (std::exchange(_color.a, alpha) != alpha) MarkLookChanged();
    }
    bool IsGrey() const { return _isGrey; }
    void SetGrey(bool isGrey) {
        if (std::exchange(_isGrey, isGrey) != isGrey) MarkLookChanged();
    }

    bool BlocksPointer() const override { return _blocksPointer; }
    void SetBlocksPointer(bool blocksPointer) { _blocksPointer = blocksPointer; }

    void Describe(Fields& fields) override;

    DrawnGraphic& LastDrawn() const { return _lastDrawn; }

protected:
    explicit Graphic(bool blocksPointer) : _blocksPointer(blocksPointer) { AddKind(GraphicKind); }

private:
    Color _color;
    bool _isGrey = false;
    bool _blocksPointer;
    mutable DrawnGraphic _lastDrawn;
};

inline const Graphic* AsGraphic(const Component& component) {
    return component.HasKind(GraphicKind) ? static_cast<const Graphic*>(&component) : nullptr;
}

// A component beside a graphic that reshapes its triangles each time it is drawn. It marks itself
// with `MeshEffectKind`.
class IMeshEffect {
public:
    virtual ~IMeshEffect() = default;
    // Three vertices to a triangle; later triangles cover earlier ones.
    virtual void ModifyMesh(List<MeshVertex>& vertices) = 0;
};

} // namespace Engine

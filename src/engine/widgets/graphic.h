// The base of the widgets that draw: images and texts.
#pragma once

#include "engine/widgets/widget.h"

namespace Engine {

class Graphic : public Widget {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool IsGrey() const { return _isGrey; }
    void SetGrey(bool isGrey) { _isGrey = isGrey; }

    bool BlocksPointer() const override { return _blocksPointer; }
    void SetBlocksPointer(bool blocksPointer) { _blocksPointer = blocksPointer; }

    void Describe(Fields& fields) override;

protected:
    explicit Graphic(bool blocksPointer) : _blocksPointer(blocksPointer) { AddKind(GraphicKind); }

private:
    Color _color;
    bool _isGrey = false;
    bool _blocksPointer;
};

struct MeshVertex {
    // In the graphic's own space.
    Vec2 Position;
    Color Tint;
    Vec2 Uv;
    int Texture = 0;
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

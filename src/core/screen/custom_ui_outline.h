// A thick outline in one draw: an enlarged copy of a text or image, in one colour, behind it.
#pragma once

#include "core/prelude.h"
#include "engine/widgets/graphic.h"

namespace Source {

class CustomUIOutline : public Component, public IMeshEffect {
public:
    CustomUIOutline() { AddKind(MeshEffectKind); }

    void Describe(Fields& fields) override;
    void ModifyMesh(List<MeshVertex>& vertices) override;

    // The thickness, in layout units.
    float size = 1;
    Color effectColor{0, 0, 0, 0.5f};

private:
    Color OutlineColorOver(Color vertex) const;

    // Its own node's, unless the template names another.
    Handle<RectTransform> _rectTransform;
    bool m_UseGraphicAlpha = true;
};

} // namespace Source

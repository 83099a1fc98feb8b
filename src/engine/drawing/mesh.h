// The triangles of one graphic, in the graphic's own space.
#pragma once

#include "engine/drawing/atlas.h"
#include "engine/widgets/graphic.h"

namespace Engine {

class Image;
class Text;

class Mesh {
public:
    // `slant` shifts the top edge to the right and the bottom edge to the left.
    void AddQuad(const Patch& patch, const Rect& area, Color tint, float slant = 0);
    // `corners` is in the mesh's units and shrinks where the area is too small for it; `cuts` is
    // in fractions of the patch.
    void AddSliced(const Patch& patch, const Rect& area, Insets corners, const Insets& cuts,
                   Color tint);
    // Keeps what lies on the side of `point` that `normal` points to.
    void Cut(Vec2 point, Vec2 normal);

    List<MeshVertex> Vertices;
};

// How a graphic is about to be shown.
struct MeshContext {
    Atlas& Pictures;
    // Pixels to a layout unit.
    float Density;
    bool IsGrey;
};

// A box of one colour. `blur` softens its edge; `border` leaves only a rim.
struct BoxLayer {
    Rect Area;
    Color Tint;
    float Radius = 0;
    float Border = 0;
    float Blur = 0;
};

void AddBox(Mesh& mesh, const BoxLayer& box, const MeshContext& context);
void AddSprite(Mesh& mesh, const Sprite& sprite, Rect area, Color tint, bool preservesAspect,
               const MeshContext& context);
void AddImage(Mesh& mesh, const Image& image, const MeshContext& context);
void AddText(Mesh& mesh, const Text& text, const MeshContext& context);

} // namespace Engine

/*
 * Clips to the screen bounds of the rectangle, after its padding is taken off.
 */
#include "engine/widgets/mask.h"

namespace Engine {

void Mask::Shade(Shading& shading) const {
    shading.ClipTo(GetRect().ToScreen().BoundsOf(_padding.Shrink(GetRect().LocalRect())));
}

void Mask::Describe(Fields& fields) { fields("Padding", _padding); }

} // namespace Engine

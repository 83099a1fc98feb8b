/*
 * Multiplies alpha, ORs grey and ANDs pointer taking into the shading handed down, so nested
 * groups add up: two at 0.5 give 0.25.
 */
#include "engine/widgets/alpha_group.h"

namespace Engine {

void AlphaGroup::Shade(Shading& shading) const {
    shading.Tint.a *= _alpha;
    shading.IsGrey |= _isGrey;
    shading.TakesPointer &= _takesPointer;
}

void AlphaGroup::Describe(Fields& fields) {
    fields("Alpha", _alpha);
    fields("Grey", _isGrey);
    fields("Interactable", _isInteractable);
    fields("BlocksPointer", _takesPointer);
}

} // namespace Engine

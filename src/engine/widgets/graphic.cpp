/*
 * Exposes a graphic's colour, grey state and pointer blocking as named fields.
 */
#include "engine/widgets/graphic.h"

namespace Engine {

void Graphic::Describe(Fields& fields) {
    fields("Color", _color);
    fields("Grey", _isGrey);
    fields("BlocksPointer", _blocksPointer);
}

} // namespace Engine

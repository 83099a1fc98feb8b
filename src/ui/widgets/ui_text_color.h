// A label with the colour to return to, for prices that turn red while the player cannot pay.
#pragma once

#include "core/prelude.h"
#include "engine/widgets/text.h"

namespace Source {

struct UITextColor {
    void Describe(Fields& fields);

    Handle<Engine::Text> Text;
    Color DefaultColor;
};

} // namespace Source

/*
 * Carries the element to be hinted at and how the hint is drawn.
 */
#pragma once

#include "core/prelude.h"

namespace Source {

class HintClickElement;

struct HintClickWindowArgs {
    Handle<HintClickElement> Element;
    bool ShowTapCircle = true;
    bool FlipHorizontally = false;
    bool FlipVertically = false;
};

} // namespace Source

// A sprite's measurements, in the units of its SVG.
#pragma once

#include "engine/widgets/geometry.h"

namespace Engine {

struct SpriteShape {
    static constexpr float UnitsPerWorldUnit = 64;

    // From the root element's size or view box, "data-pivot" and "data-border". Nothing when it
    // has no size.
    static std::optional<SpriteShape> OfSvg(std::string_view svg);

    bool IsSliced() const {
        return Border.Total(Axis::Horizontal) + Border.Total(Axis::Vertical) > 0;
    }

    Vec2 Size{UnitsPerWorldUnit, UnitsPerWorldUnit};
    // From the upper left corner, downward.
    Vec2 Pivot = Size / 2;
    Insets Border;
};

} // namespace Engine

// The small value types of widget placement.
#pragma once

#include "engine/data/codec.h"

namespace Engine {

ENGINE_ENUM(Axis, Horizontal, Vertical);

inline constexpr Axis BothAxes[] = {Axis::Horizontal, Axis::Vertical};

// A place within a rectangle. Alignments use the first nine.
ENGINE_ENUM(Anchor, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight,
            Stretch, StretchTop, StretchMiddle, StretchBottom, StretchLeft, StretchCenter,
            StretchRight);

// The part of a rectangle that an anchor stands for, in fractions from the lower left corner.
Rect AreaOf(Anchor anchor);

inline float& Along(Vec2& vector, Axis axis) {
    return axis == Axis::Horizontal ? vector.x : vector.y;
}
inline float Along(const Vec2& vector, Axis axis) {
    return axis == Axis::Horizontal ? vector.x : vector.y;
}

// In JSON: one number, [horizontal, vertical] or [left, top, right, bottom].
struct Insets {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;

    // Layouts run from the left and from the top.
    float Leading(Axis axis) const { return axis == Axis::Horizontal ? Left : Top; }
    float Total(Axis axis) const { return axis == Axis::Horizontal ? Left + Right : Top + Bottom; }
    Rect Shrink(const Rect& rect) const;
};

ENGINE_VALUE_CODEC(Insets);

Rect RectBetween(Vec2 min, Vec2 max);

// A linear map of the plane followed by a shift.
struct Affine {
    Vec2 Origin;
    Vec2 Right{1, 0};
    Vec2 Up{0, 1};

    Vec2 operator()(Vec2 point) const { return Origin + Right * point.x + Up * point.y; }
    // Nothing when the map flattens the plane.
    std::optional<Vec2> Unapply(Vec2 point) const;
    // The upright box around the image of `rect`.
    Rect BoundsOf(const Rect& rect) const;
};

} // namespace Engine

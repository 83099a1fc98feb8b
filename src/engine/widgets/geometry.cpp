/*
 * Does the arithmetic of widget placement, with y pointing up and a rectangle given as its lower
 * left corner, width and height. Most results are built from two corners by RectBetween.
 */
#include "engine/widgets/geometry.h"

namespace Engine {

Rect AreaOf(Anchor anchor) {
    switch (anchor) {
    // Two numbers make a point, an area of no size; the stretching anchors below add a width, a
    // height or both.
    case Anchor::TopLeft: return {0, 1};
    case Anchor::Top: return {0.5f, 1};
    case Anchor::TopRight: return {1, 1};
    case Anchor::Left: return {0, 0.5f};
    case Anchor::Center: return {0.5f, 0.5f};
    case Anchor::Right: return {1, 0.5f};
    case Anchor::BottomLeft: return {0, 0};
    case Anchor::Bottom: return {0.5f, 0};
    case Anchor::BottomRight: return {1, 0};
    case Anchor::StretchTop: return {0, 1, 1, 0};
    case Anchor::StretchMiddle: return {0, 0.5f, 1, 0};
    case Anchor::StretchBottom: return {0, 0, 1, 0};
    case Anchor::StretchLeft: return {0, 0, 0, 1};
    case Anchor::StretchCenter: return {0.5f, 0, 0, 1};
    case Anchor::StretchRight: return {1, 0, 0, 1};
    case Anchor::Stretch: break;
    }
    return {0, 0, 1, 1};
}

Rect RectBetween(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

Rect Insets::Shrink(const Rect& rect) const {
    // Bottom belongs to the lower corner and Top to the upper, since y points up.
    return RectBetween(rect.Min() + Vec2{Left, Bottom}, rect.Max() - Vec2{Right, Top});
}

void Codec<Insets>::Read(Insets& value, const Reader& reader) {
    List<float> sides{0};
    if (reader.Value().IsNumber()) {
        Codec<float>::Read(sides[0], reader);
    } else {
        Codec<List<float>>::Read(sides, reader);
    }
    const int count = sides.Count();
    if (count != 1 && count != 2 && count != 4) reader.Fail("expected one, two or four numbers");
    // The remainders repeat a short list: [10, 20] gives left 10, top 20, right 10 and bottom 20.
    value = {sides[0], sides[1 % count], sides[2 % count], sides[3 % count]};
}

void Codec<Insets>::Write(const Insets& value, JsonWriter& writer) {
    Codec<List<float>>::Write({value.Left, value.Top, value.Right, value.Bottom}, writer);
}

std::optional<Vec2> Affine::Unapply(Vec2 point) const {
    const float determinant = Right.x * Up.y - Right.y * Up.x;
    if (determinant == 0) return std::nullopt;
    const Vec2 offset = point - Origin;
    // Solves for the two factors by determinants. With Right (2, 0), Up (0, 4) and Origin (1, 1),
    // the point (5, 9) gives (2, 2).
    return Vec2{offset.x * Up.y - offset.y * Up.x, offset.y * Right.x - offset.x * Right.y} /
           determinant;
}

Rect Affine::BoundsOf(const Rect& rect) const {
    const Vec2 center = (*this)(rect.Center());
    const Vec2 across = Right * (rect.Width / 2);
    const Vec2 upward = Up * (rect.Height / 2);
    // Absolute values make turned and mirrored maps work: a quarter turn makes a box 4 wide and 2
    // high into one 2 wide and 4 high.
    const Vec2 reach{std::abs(across.x) + std::abs(upward.x),
                     std::abs(across.y) + std::abs(upward.y)};
    return RectBetween(center - reach, center + reach);
}

} // namespace Engine

// What the click hint and the tutorial's hand have in common.
#pragma once

#include "core/prelude.h"
#include "engine/widgets/rect_transform.h"

#include <functional>
#include <optional>

namespace Engine {
class Text;
} // namespace Engine

namespace Source {

// The screen point in the middle of a widget. Its own position is its pivot, often a corner.
inline Vec3 MiddleOf(const Node& widget) {
    const auto rect = widget.GetComponent<RectTransform>();
    if (!rect) return widget.Position();
    const Vec2 middle = rect->ScreenRect().Center();
    return {middle.x, middle.y, 0};
}

// The sides that the hand may come from, how large it is drawn, and where along the control's
// edge its tip rests: in the corner that it comes from, or in the middle of the upper or lower
// edge.
struct PointerSide {
    bool FlippedHorizontally = false;
    bool FlippedVertically = false;
    float Scale = 1;
    bool AtEdgeMiddle = false;
};

// Where the hand's tip rests on a control: inside the corner that the hand comes from, so that the
// hand lies beside the control and leaves its name, picture and price in sight. A node without a
// rectangle is pointed at where it stands.
inline Vec3 PointingSpotOf(const Node& widget, const PointerSide& side) {
    constexpr float cornerInset = 0.06f;
    const auto rect = widget.GetComponent<RectTransform>();
    if (!rect) return widget.Position();
    const Rect area = rect->ScreenRect();
    const float inset = std::min(area.Width, area.Height) * cornerInset;
    const float corner = side.FlippedHorizontally ? area.Min().x + inset : area.Max().x - inset;
    return {side.AtEdgeMiddle ? area.Center().x : corner,
            side.FlippedVertically ? area.Min().y + inset : area.Max().y - inset, 0};
}

inline Vec3 PointingSpotOf(const Node& widget, bool flippedHorizontally, bool flippedVertically) {
    return PointingSpotOf(widget, PointerSide{flippedHorizontally, flippedVertically});
}

// A control's rectangle on the screen; none for a node without one.
inline std::optional<Rect> AreaOf(const Node& widget) {
    const auto rect = widget.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    return rect->ScreenRect();
}

// Unflipped, the hand points from the upper right to the lower left.
inline void FlipPointer(Node& pointer, const PointerSide& side) {
    pointer.SetLocalScale({side.FlippedHorizontally ? -side.Scale : side.Scale,
                           side.FlippedVertically ? -side.Scale : side.Scale, 1});
}

inline void FlipPointer(Node& pointer, bool horizontally, bool vertically) {
    FlipPointer(pointer, PointerSide{horizontally, vertically});
}

// Where a label's letters are drawn on the screen, which may be far less than its rectangle;
// none for a label that draws nothing.
std::optional<Rect> DrawnArea(const Text& label);

// Moves the hand that `pointer` holds as its child "Hand", put at `spot`, along the control's
// `area` until it is on the screen as far as it can be, so that a hand at a control at the
// screen's edge is not cut off. Returns where the pointer then stands.
Vec3 KeepHandOnScreen(Node& pointer, Vec3 spot, const std::optional<Rect>& area);

// Of the four sides, at the corner or the middle of the edge, and at full size or smaller, the
// one from which the hand, put at the spot that `spotOf` gives for it, hides the least of the texts
// on the screen and stays the most on it: a step's own side at full size unless another one is
// clearly better, and a smaller hand only where the full one hides clearly more. Leaves the
// pointer flipped and placed for that side. The pointer holds the hand as its child "Hand".
PointerSide ClearestSide(Node& pointer, PointerSide preferred,
                         const std::function<Vec3(PointerSide)>& spotOf,
                         const std::optional<Rect>& area);

} // namespace Source

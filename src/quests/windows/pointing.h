// What the click hint and the tutorial's hand have in common.
#pragma once

#include "core/prelude.h"
#include "engine/widgets/rect_transform.h"

namespace Source {

// The screen point in the middle of a widget. Its own position is its pivot, often a corner.
inline Vec3 MiddleOf(const Node& widget) {
    const auto rect = widget.GetComponent<RectTransform>();
    if (!rect) return widget.Position();
    const Vec2 middle = rect->ScreenRect().Center();
    return {middle.x, middle.y, 0};
}

// Unflipped, the hand points from the upper right to the lower left.
inline void FlipPointer(Node& pointer, bool horizontally, bool vertically) {
    pointer.SetLocalScale({horizontally ? -1.0f : 1.0f, vertically ? -1.0f : 1.0f, 1});
}

} // namespace Source

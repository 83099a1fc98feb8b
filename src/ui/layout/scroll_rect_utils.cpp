/*
 * Measures, in the scroll view's own space, how far the target's chosen point lies from the same
 * point of the mask, and turns that distance into a change of normalized position.
 */
#include "ui/layout/scroll_rect_utils.h"

#include "engine/widgets/controls/scroll_view.h"

namespace Source::ScrollRectUtils {

Vec2 GetRectNormalizedPosition(const RectTransform& target, const ScrollView& scroll,
                               const RectTransform& mask, ScrollRectCentering centering,
                               Vec3 shift) {
    const RectTransform& view = scroll.GetRect();
    const Vec3 distance =
        GetWorldPointInWidget(view, GetWidgetWorldPoint(mask, centering)) -
        GetWorldPointInWidget(view, GetWidgetWorldPoint(target, centering, shift));
    // Only the content's excess over the view can scroll. With content 1000 high, a view of 600
    // and a target 100 below the mask's point, y drops by 100 / 400 = 0.25.
    const Vec2 range = scroll.Content().Size() - view.Size();

    Vec2 position = scroll.NormalizedPosition();
    if (scroll.IsHorizontal() && range.x != 0) position.x -= distance.x / range.x;
    if (scroll.IsVertical() && range.y != 0) position.y -= distance.y / range.y;
    if (scroll.Movement() == ScrollMovement::Unrestricted) return position;
    return {Clamp01(position.x), Clamp01(position.y)};
}

// The local position is where the pivot sits in the parent, so the sum is done there and the
// parent converts it. With pivot 0.5 and height 100, `Top` lies 50 above the pivot.
Vec3 GetWidgetWorldPoint(const RectTransform& target, ScrollRectCentering centering, Vec3 offset) {
    const float value = GetCenteringValue(centering);
    const Vec2 fromPivot = (Vec2{value, value} - target.Pivot()) * target.Size();
    const Node& node = target.GetNode();
    return node.Parent()->TransformPoint(node.LocalPosition() + Vec3{fromPivot.x, fromPivot.y, 0} +
                                         offset);
}

Vec3 GetWorldPointInWidget(const RectTransform& target, Vec3 worldPoint) {
    return target.GetNode().InverseTransformPoint(worldPoint);
}

float GetCenteringValue(ScrollRectCentering centering) {
    if (centering == ScrollRectCentering::Top) return 1;
    return centering == ScrollRectCentering::Center ? 0.5f : 0;
}

} // namespace Source::ScrollRectUtils

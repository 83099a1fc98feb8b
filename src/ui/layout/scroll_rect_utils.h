// Finds the scroll position that brings an item to the top, centre or bottom of a scroll view.
#pragma once

#include "core/prelude.h"

namespace Engine {
class RectTransform;
class ScrollView;
} // namespace Engine

namespace Source {

// Serves both axes: `Top` is the upper right corner and `Bottom` the lower left.
ENGINE_ENUM(ScrollRectCentering, Top, Center, Bottom);

namespace ScrollRectUtils {

// An axis along which the content just fits keeps its position.
Vec2 GetRectNormalizedPosition(const RectTransform& target, const ScrollView& scroll,
                               const RectTransform& mask, ScrollRectCentering centering,
                               Vec3 shift = {});

Vec3 GetWidgetWorldPoint(const RectTransform& target, ScrollRectCentering centering,
                         Vec3 offset = {});
Vec3 GetWorldPointInWidget(const RectTransform& target, Vec3 worldPoint);
float GetCenteringValue(ScrollRectCentering centering);

} // namespace ScrollRectUtils

} // namespace Source

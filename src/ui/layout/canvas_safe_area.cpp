/*
 * Turns the safe area, in screen pixels, into anchors for the rectangle on the same node.
 * `Refresh` runs on waking and on every update, but touches the rectangle only when the area
 * differs from the last one applied.
 */
#include "ui/layout/canvas_safe_area.h"

#include "engine/base/process.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/rect_transform.h"

namespace Source::UI {
namespace {

struct NotchSimulation {
    bool IsOn = false;
};

// A screen 1000 high loses about 54 at the bottom and 42 at the top, which leaves about 904.
Rect SimulatedSafeArea(Vec2 screen) {
    const float bottomBand = screen.y * 0.054187194f;
    const float topBand = screen.y * 0.04187192f;
    return {0, bottomBand, screen.x, screen.y - bottomBand - topBand};
}

} // namespace

bool& CanvasSafeArea::TestSafeArea() { return Global<NotchSimulation>().IsOn; }

void CanvasSafeArea::Refresh() {
    const Vec2 screen = Screen::Size();
    const Rect area = TestSafeArea() ? SimulatedSafeArea(screen) : Screen::SafeArea();
    if (area == _lastSafeArea) return;
    _lastSafeArea = area;
    // Anchors are fractions of the screen: y = 54 of 1000 becomes 0.054.
    const auto toAnchor = [&](Vec2 point) { return Vec2{point.x / screen.x, point.y / screen.y}; };
    RectTransform::Of(GetNode()).SetAnchors(toAnchor(area.Min()), toAnchor(area.Max()));
    Log::Info(Format(
        "New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
        GetNode().Name(), area.x, area.y, area.Width, area.Height, Screen::Width(),
        Screen::Height()));
}

} // namespace Source::UI

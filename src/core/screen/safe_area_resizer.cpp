/*
 * Turns the safe area's corners from pixels into fractions of the screen and anchors the panel
 * there: pixel 100 of 1000 becomes 0.1.
 */
#include "core/screen/safe_area_resizer.h"

#include "engine/widgets/input/screen.h"
#include "engine/widgets/rect_transform.h"

namespace Corvane::Utils {

void SafeAreaResizer::Start() {
    const auto anchorAt = [screen = Screen::Size()](Vec2 pixel) {
        return Vec2{pixel.x / screen.x, pixel.y / screen.y};
    };
    const Rect safe = Screen::SafeArea();
    RectTransform::Of(GetNode()).SetAnchors(anchorAt(safe.Min()), anchorAt(safe.Max()));
}

} // namespace Corvane::Utils

#include "quests/tutorial/views/tutorial_pointer_widget.h"

#include "engine/data/codec.h"
#include "engine/widgets/input/screen.h"
#include "quests/windows/pointing.h"

namespace Source {

void TutorialPointerWidget::Describe(Fields& fields) {
    fields.Required("_pointerRoot", _pointerRoot);
    fields.Required("_tapCircleObject", _tapCircleObject);
}

void TutorialPointerWidget::Init(const TutorialPointerData& data) {
    _element = data.TutorElement;
    PointerSide side{data.PointerFlippedHoriz, data.PointerFlippedVert};
    if (_element && !_element->IsWorld) {
        side = ClearestSide(
            *_pointerRoot, side,
            [this](PointerSide each) {
                return ReachableSpotOf(*_element, each.FlippedHorizontally, each.FlippedVertically);
            },
            _element->ScreenArea());
    }
    _isFlippedHorizontally = side.FlippedHorizontally;
    _isFlippedVertically = side.FlippedVertically;
    FlipPointer(*_pointerRoot, _isFlippedHorizontally, _isFlippedVertically);
    Follow();
    _tapCircleObject->SetActive(data.ShowTapCircle);
}

void TutorialPointerWidget::Follow() {
    if (!_element) return;
    KeepHandOnScreen(*_pointerRoot,
                     ReachableSpotOf(*_element, _isFlippedHorizontally, _isFlippedVertically),
                     _element->ScreenArea());
}

namespace {

Vec3 Reachable(Vec3 point) {
    constexpr float margin = 24;
    const Vec2 screen = Screen::Size();
    return {Clamp(point.x, margin, screen.x - margin), Clamp(point.y, margin, screen.y - margin),
            0};
}

} // namespace

Vec3 ReachablePointOf(const TutorialElement& element) { return Reachable(element.ScreenPoint()); }

Vec3 ReachableSpotOf(const TutorialElement& element, bool flippedHorizontally,
                     bool flippedVertically) {
    return Reachable(element.PointingSpot(flippedHorizontally, flippedVertically));
}

} // namespace Source

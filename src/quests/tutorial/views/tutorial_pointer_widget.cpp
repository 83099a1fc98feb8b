/*
 * Keeps a pointing hand on a tutorial element. `Init` takes the element and the preferred side;
 * `Follow` then settles the side and moves the hand to the matching spot, held within the screen.
 * `_sideChosenFor` remembers the rectangle for which the side was last judged, so that a control
 * at rest is not judged again.
 */
#include "quests/tutorial/views/tutorial_pointer_widget.h"

#include "engine/data/codec.h"
#include "engine/widgets/input/screen.h"
#include "quests/windows/pointing.h"

namespace Source {

namespace {

// The comparison is with the rectangle of the last choice, not of the last frame, so slow drift
// adds up: at 0.2 a frame, the third frame reaches 0.6 and the side is chosen again.
bool IsAbout(const Rect& one, const Rect& other) {
    constexpr float Tolerance = 0.5f;
    return std::abs(one.x - other.x) < Tolerance && std::abs(one.y - other.y) < Tolerance &&
           std::abs(one.Width - other.Width) < Tolerance &&
           std::abs(one.Height - other.Height) < Tolerance;
}

} // namespace

void TutorialPointerWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _pointerRoot, _tapCircleObject);
}

void TutorialPointerWidget::Init(const TutorialPointerData& data) {
    _element = data.TutorElement;
    _preferredSide = {data.PointerFlippedHoriz, data.PointerFlippedVert};
    // Without this, a new control in the place of the earlier one would skip the choice and just
    // take the preferred side.
    _sideChosenFor.reset();
    _side = _preferredSide;
    // `Follow` returns early when there is no element, so this call is what flips the hand to the
    // preferred side in that case.
    ChooseSide();
    Follow();
    _tapCircleObject->SetActive(data.ShowTapCircle);
}

// A window that is still sliding in carries its controls and texts along: the side is chosen
// again until the control comes to rest, so that it is judged by where things end up.
void TutorialPointerWidget::ChooseSide() {
    if (!_element || _element->IsWorld) {
        FlipPointer(*_pointerRoot, _side);
        return;
    }
    const std::optional<Rect> area = _element->ScreenArea();
    // With no area there is nothing to compare, so the side is chosen afresh on each call.
    if (_sideChosenFor && area && IsAbout(*_sideChosenFor, *area)) return;
    _sideChosenFor = area;
    _side = ClearestSide(
        *_pointerRoot, _preferredSide,
        [this](PointerSide each) { return ReachableSpotOf(*_element, each); }, area);
    FlipPointer(*_pointerRoot, _side);
}

void TutorialPointerWidget::Follow() {
    if (!_element) return;
    ChooseSide();
    KeepHandOnScreen(*_pointerRoot, ReachableSpotOf(*_element, _side), _element->ScreenArea());
}

namespace {

// Holds a point at least 24 away from each edge: on a screen 1080 wide, an x of 1100 becomes 1056
// and one of -10 becomes 24.
Vec3 Reachable(Vec3 point) {
    constexpr float margin = 24;
    const Vec2 screen = Screen::Size();
    return {Clamp(point.x, margin, screen.x - margin), Clamp(point.y, margin, screen.y - margin),
            0};
}

} // namespace

Vec3 ReachablePointOf(const TutorialElement& element) { return Reachable(element.ScreenPoint()); }

Vec3 ReachableSpotOf(const TutorialElement& element, const PointerSide& side) {
    return Reachable(element.PointingSpot(side));
}

} // namespace Source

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
    Follow();
    FlipPointer(*_pointerRoot, data.PointerFlippedHoriz, data.PointerFlippedVert);
    _tapCircleObject->SetActive(data.ShowTapCircle);
}

void TutorialPointerWidget::Follow() {
    if (_element) _pointerRoot->SetPosition(ReachablePointOf(*_element));
}

Vec3 ReachablePointOf(const TutorialElement& element) {
    constexpr float margin = 24;
    const Vec3 point = element.ScreenPoint();
    const Vec2 screen = Screen::Size();
    return {Clamp(point.x, margin, screen.x - margin), Clamp(point.y, margin, screen.y - margin),
            0};
}

} // namespace Source

/*
 * Announces itself on the view bus when enabled and disabled, which is how the tutorial finds it
 * by type, and tells where on the screen it is. The geometry depends on `IsWorld`: a place in the
 * world is projected through the main camera and has no area, while a control uses its own node's
 * rectangle.
 */
#include "quests/tutorial/views/tutorial_element.h"

#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "engine/stage/camera.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/widget_tweens.h"
#include "quests/model/tutorial_events.h"
#include "quests/windows/pointing.h"
#include "ui/layout/scroll_rect_utils.h"

namespace Source {

void TutorialElement::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, IsWorld, _elementType, _onActivation, CollectionArg);
}

// The callback set from code adds what the bound calls cannot know beforehand, such as the order
// that the merge order helper picks at run time.
void TutorialElement::Activate() {
    _onActivation();
    _activationCallback();
}

void TutorialElement::ScrollToMe() {
    constexpr float seconds = 0.25f;
    const auto scroll = GetNode().GetComponentAbove<ScrollView>();
    // An element outside any scroll view has nothing to scroll.
    if (!scroll) return;
    const Vec2 position = ScrollRectUtils::GetRectNormalizedPosition(
        RectTransform::Of(GetNode()), *scroll, RectTransform::Of(scroll->GetNode()),
        ScrollRectCentering::Center);
    Tweens::Scroll(scroll, position, seconds).SetEase(Ease::OutCubic);
}

Vec3 TutorialElement::ScreenPoint() const {
    if (!IsWorld) return MiddleOf(GetNode());
    const Vec3 point = Camera::Main()->WorldToScreenPoint(GetNode().Position());
    // Only the flat screen position is kept, so that it can be used like the middle of a control.
    return {point.x, point.y, 0};
}

Vec3 TutorialElement::PointingSpot(const PointerSide& side) const {
    if (IsWorld) return ScreenPoint();
    return PointingSpotOf(GetNode(), side);
}

// Callers must cope with none: the ask-click window, for one, then uses its least target size.
std::optional<Rect> TutorialElement::ScreenArea() const {
    if (IsWorld) return std::nullopt;
    const auto rect = GetNode().GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    return rect->ScreenRect();
}

void TutorialElement::Announce(bool isRegistering) {
    ViewEventBus::Publish(EventRegisterTutorialElement{.IsRegistering = isRegistering,
                                                       .TutorialElementType = _elementType,
                                                       .TutorialElement = this});
}

} // namespace Source

// Marks a control, or a place in the world, that the tutorial can point at and tap for the player.
#pragma once

#include "engine/assets/bound_calls.h"
#include "engine/scene/component.h"
#include "quests/model/tutorial_element_type.h"
#include "quests/windows/pointing.h"

#include <optional>

namespace Source {

class TutorialElement : public Component {
public:
    void Describe(Fields& fields) override;

    TutorialElementType ElementType() const { return _elementType; }
    // Does what a tap on the real control would.
    void Activate();
    void SetActivationEvent(Action<> onCompleteClicked) {
        _activationCallback = std::move(onCompleteClicked);
    }
    // Centres the element in the nearest scroll view above it.
    void ScrollToMe();
    Vec3 ScreenPoint() const;
    // Where the hand that comes from that side points: a control near its corner or the middle of
    // its edge, a place in the world at its screen point.
    Vec3 PointingSpot(const PointerSide& side) const;
    // The control's rectangle on the screen; none for a place in the world.
    std::optional<Rect> ScreenArea() const;

    bool IsWorld = false;
    // Tells several elements of one type apart.
    std::string CollectionArg;

private:
    void OnEnable() override { Announce(true); }
    void OnDisable() override { Announce(false); }
    void Announce(bool isRegistering);

    TutorialElementType _elementType = TutorialElementType::None;
    BoundCalls _onActivation;
    Action<> _activationCallback;
};

} // namespace Source

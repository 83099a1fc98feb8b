// The tutorial's pointing hand, which stays on its element however that moves.
#pragma once

#include "quests/tutorial/views/tutorial_element.h"
#include "quests/windows/pointing.h"

#include <optional>

namespace Source {

struct TutorialPointerData {
    Handle<TutorialElement> TutorElement;
    bool PointerFlippedHoriz = false;
    bool PointerFlippedVert = false;
    bool ShowTapCircle = true;
};

class TutorialPointerWidget : public Component {
public:
    void Describe(Fields& fields) override;

    void Init(const TutorialPointerData& data);
    // The hand stays where it is.
    void Deinit() { _element = nullptr; }
    const Handle<TutorialElement>& Element() const { return _element; }

private:
    void LateUpdate() override { Follow(); }
    void Follow();
    void ChooseSide();

    Handle<Node> _pointerRoot;
    Handle<Node> _tapCircleObject;
    Handle<TutorialElement> _element;
    // The side, size and spot chosen for the control.
    PointerSide _side;
    PointerSide _preferredSide;
    // Where the control was when the side was chosen.
    std::optional<Rect> _sideChosenFor;
};

// The element's screen point, or the nearest one that the player can see and tap.
Vec3 ReachablePointOf(const TutorialElement& element);
// The same for the spot where the hand points.
Vec3 ReachableSpotOf(const TutorialElement& element, const PointerSide& side);

} // namespace Source

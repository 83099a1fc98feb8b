// The board tutorial's pointing hand: it rests on one piece, with a ring around it, or keeps
// showing a drag from one piece to another.
#pragma once

#include "engine/tween/tween.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Animator;
}

namespace Source {

struct MergeTutorialWindowData {
    Handle<Node> From;
    // None for a single target.
    Handle<Node> To;
};

class MergeTutorialWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::MergeTutorialWindow; }
    bool IsTopMost() const override { return true; }

    // With `showDrag` and a second target the drag loop starts again; otherwise the hand rests on
    // `pointAt` (or the second target).
    void ShowDrag(bool showDrag, Handle<Node> pointAt);

    bool IsDragLooping() const { return _sequence.IsActive(); }
    bool IsRingShown() const;
    Vec3 PointerPosition() const;

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void Update() override;
    void StartDragLoop();
    void StopDragLoop();
    void PlacePointer(const Handle<Node>& target);

    Handle<Node> _pointerRoot;
    Handle<Animator> _pointerAnimator;
    Handle<Node> _circleObj;

    MergeTutorialWindowData _args;
    Tween _sequence;
};

} // namespace Source

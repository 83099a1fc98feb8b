/*
 * Moves a hand over the board in one of two ways, chosen by whether a second target is given.
 * Without one, the hand is put on the first target at each update; with one, a tween sequence
 * plays the drag and starts itself again on completion. Each start stops the running sequence
 * first, so two never pull at the hand together.
 */
#include "merge/windows/extras/merge_tutorial_window.h"

#include "engine/data/codec.h"
#include "engine/stage/animator.h"
#include "engine/tween/node_tweens.h"

namespace Source {
namespace {

// One pass of the drag lasts 0.5 + 1 + 1.5 = 3 seconds.
constexpr float PressSeconds = 0.5f;
constexpr float DragSeconds = 1;
constexpr float RestSeconds = 1.5f;

} // namespace

void MergeTutorialWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _pointerRoot, _pointerAnimator, _circleObj);
}

void MergeTutorialWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _args = args.Or<MergeTutorialWindowData>({});
    _circleObj->SetActive(!_args.To);
    if (_args.To) return StartDragLoop();
    StopDragLoop();
    PlacePointer(_args.From);
    _pointerAnimator->SetBool("IsDragging", false);
}

void MergeTutorialWindow::OnHide() {
    AbstractPopupBase::OnHide();
    StopDragLoop();
}

// A single target may move, and the hand stays on it.
void MergeTutorialWindow::Update() {
    AbstractPopupBase::Update();
    // With a second target the sequence places the hand, and this must not pull it back to the
    // first piece.
    if (IsShowed() && !_args.To) PlacePointer(_args.From);
}

void MergeTutorialWindow::ShowDrag(bool showDrag, Handle<Node> pointAt) {
    if (showDrag && _args.To) return StartDragLoop();
    StopDragLoop();
    // If neither node is there, the hand stays where it was.
    PlacePointer(pointAt ? pointAt : _args.To);
    _pointerAnimator->SetBool("IsDragging", false);
}

// One pass: press on the first piece, drag to where the second stood, let go and rest; then again.
void MergeTutorialWindow::StartDragLoop() {
    StopDragLoop();
    // Also checked before each repeat, so the loop ends by itself once a piece is gone.
    if (!_args.From || !_args.To) return;
    _sequence =
        Tweens::Sequence(this)
            .AppendCallback({this,
                             [this] {
                                 PlacePointer(_args.From);
                                 _pointerAnimator->SetBool("IsDragging", true);
                                 _pointerAnimator->SetTrigger("PointerDown");
                             }})
            .AppendInterval(PressSeconds)
            // Both ends are read afresh each frame: a piece may still be flying in.
            .Append(Tweens::Value(0, 1, DragSeconds,
                                  {this,
                                   [this](float t) {
                                       // A piece that vanishes during the drag leaves the hand
                                       // standing; the pass still runs out, and the next start
                                       // then ends the loop.
                                       if (!_args.From || !_args.To) return;
                                       // At t = 0.5 the hand is halfway between where the two
                                       // pieces are at that moment.
                                       _pointerRoot->SetPosition(
                                           Lerp(_args.From->Position(), _args.To->Position(), t));
                                   }})
                        .SetEase(Ease::Linear))
            .AppendCallback({this, [this] { _pointerAnimator->SetTrigger("PointerUp"); }})
            .AppendInterval(RestSeconds)
            .OnComplete({this, [this] { StartDragLoop(); }});
}

void MergeTutorialWindow::StopDragLoop() {
    // Killed before the handle is cleared, as a sequence still running could no longer be reached
    // afterwards.
    if (_sequence.IsActive()) _sequence.Kill();
    _sequence = {};
}

void MergeTutorialWindow::PlacePointer(const Handle<Node>& target) {
    if (target) _pointerRoot->SetPosition(target->Position());
}

bool MergeTutorialWindow::IsRingShown() const { return _circleObj->IsActiveSelf(); }
Vec3 MergeTutorialWindow::PointerPosition() const { return _pointerRoot->Position(); }

} // namespace Source

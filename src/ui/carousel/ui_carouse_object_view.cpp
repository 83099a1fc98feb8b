/*
 * Tracks a drag over the item, holding the input lock from its start until FinishDrag, which a
 * release or a disabling reaches.
 */
#include "ui/carousel/ui_carouse_object_view.h"

#include "engine/widgets/controls/button.h"
#include "presentation/input/input_service.h"

namespace Source::UI {

void UiCarouseObjectView::Describe(Fields& fields) { fields.Optional("_button", _button); }

void UiCarouseObjectView::OnBeginDrag(const PointerEvent& pointer) {
    _startPosition = pointer.Position;
    _isDragStart = true;
    Get::Service<InputService>()->LockInput(this);
}

void UiCarouseObjectView::OnDrag(const PointerEvent& pointer) {
    constexpr float tapTolerance = 5;
    // From 5 pixels on the button is off, so the release does not count as a tap. A drag of 7
    // pixels is thus neither a tap nor a swipe.
    if (_button && Distance(pointer.Position, _startPosition) >= tapTolerance)
        _button->SetInteractable(false);
}

void UiCarouseObjectView::OnEndDrag(const PointerEvent& pointer) {
    const Vec2 swipe = pointer.Position - _startPosition;
    // The flag is false if the item was disabled in mid-drag, and then no swipe is reported.
    if (_isDragStart && swipe.Length() >= MinDragDistance) SwipeAction(swipe);
    FinishDrag();
}

void UiCarouseObjectView::OnDisable() {
    if (_isDragStart) FinishDrag();
}

void UiCarouseObjectView::FinishDrag() {
    Get::Service<InputService>()->UnlockInput(this);
    _isDragStart = false;
    if (_button) _button->SetInteractable(true);
}

} // namespace Source::UI

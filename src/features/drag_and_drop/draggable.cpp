/*
 * Carries the widget under the screen canvas during a drag and, on release, offers it to the
 * topmost holder under the pointer. `LastParent` stays set throughout the drag, so a missed or
 * refused drop has a way back.
 */
#include "features/drag_and_drop/draggable.h"

#include "engine/widgets/canvas.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/input/pointer_system.h"
#include "features/drag_and_drop/drag_holder.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

Handle<DragHolder> TopmostHolderAt(Vec2 screenPoint) {
    for (const Handle<Node>& hit : PointerSystem::Current().RaycastAll(screenPoint)) {
        if (const auto holder = hit->GetComponent<DragHolder>()) return holder;
    }
    return nullptr;
}

} // namespace

// Finishes a drag whose end was never reported.
void Draggable::Update() {
    if (_isDragged && Input::WasPointerReleased()) OnEndDrag(_lastPointer);
}

void Draggable::OnBeginDrag(const PointerEvent&) {
    _isDragged = true;
    // Keeping the world pose stops the widget from jumping when its parent changes.
    GetNode().SetParent(&PopupManager::Instance()->ScreenCanvas->GetNode(), Keep::WorldPose);
    OnStartedDrag();
}

void Draggable::OnDrag(const PointerEvent& pointer) {
    if (!_isDragged) return;
    GetNode().SetPosition({pointer.Position.x, pointer.Position.y, 0});
    _lastPointer = pointer;
}

void Draggable::OnEndDrag(const PointerEvent& pointer) {
    _isDragged = false;
    OnEndedDrag();
    const Handle<DragHolder> holder = TopmostHolderAt(pointer.Position);
    holder ? holder->Snap(this) : ReturnToLastParent();
}

void Draggable::ReturnToLastParent() {
    if (!LastParent) return;
    GetNode().SetParent(LastParent->Holder, Keep::WorldPose);
    GetNode().SetLocalPosition({});
}

void Draggable::SetParent(Handle<DragHolder> dropTarget) {
    // Stored first because `ReturnToLastParent` reads it. Entering a new holder and going back to
    // the old one thus share the same reparenting and centring.
    LastParent = std::move(dropTarget);
    ReturnToLastParent();
}

} // namespace Source

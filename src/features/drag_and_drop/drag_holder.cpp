/*
 * Hands a draggable from one holder to another and keeps the `Destroyed` subscription in step with
 * what is held.
 */
#include "features/drag_and_drop/drag_holder.h"

#include "engine/data/codec.h"
#include "features/drag_and_drop/draggable.h"

namespace Source {

void DragHolder::Describe(Fields& fields) { fields.Required("Holder", Holder); }

void DragHolder::Snap(Handle<Draggable> draggable) {
    if (!IsEmpty()) return draggable->ReturnToLastParent();
    // The old holder lets go before `SetParent` overwrites `LastParent`; otherwise it would go on
    // counting as occupied. A drop onto the draggable's own holder has already returned above.
    if (draggable->LastParent) draggable->LastParent->Remove(draggable);
    draggable->SetParent(this);
    draggable->GetNode().SetLocalScale(Vec3::One());
    _snapObject = draggable;
    draggable->Destroyed.Add(this, &DragHolder::Remove);
    OnSnap(draggable);
}

void DragHolder::Remove(Handle<Draggable> draggable) {
    draggable->Destroyed.Remove(this, &DragHolder::Remove);
    _snapObject = nullptr;
    OnRemove(draggable);
}

void DragHolder::Drop() {
    if (const Handle<Draggable> held = _snapObject) {
        held->Destroyed.Remove(this, &DragHolder::Remove);
        OnRemove(held);
    }
    _snapObject = nullptr;
}

} // namespace Source

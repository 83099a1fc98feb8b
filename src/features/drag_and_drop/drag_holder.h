// An area of the screen that holds at most one `Draggable`. To take drops, its own node must block
// the pointer.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Source {

class Draggable;

class DragHolder : public Component {
public:
    void Describe(Fields& fields) override;

    // An occupied holder sends the draggable back to where it came from.
    virtual void Snap(Handle<Draggable> draggable);
    // Neither of these moves the draggable.
    virtual void Remove(Handle<Draggable> draggable);
    virtual void Drop();

    const Handle<Draggable>& SnapObject() const { return _snapObject; }
    bool IsEmpty() const { return !_snapObject; }

    // The parent of what is held.
    Handle<Node> Holder;
    Signal<Handle<Draggable>> OnSnap, OnRemove;

private:
    Handle<Draggable> _snapObject;
};

} // namespace Source

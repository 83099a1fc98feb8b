// A widget that the player can pick up and drop onto a `DragHolder`. A drag always ends in a
// holder: the new one when it has room, the old one otherwise.
#pragma once

#include "core/prelude.h"
#include "engine/widgets/input/pointer_handlers.h"

namespace Source {

class DragHolder;

class Draggable : public Component, public IDragHandler, public IPointerClickHandler {
public:
    void OnBeginDrag(const PointerEvent& pointer) override;
    void OnDrag(const PointerEvent& pointer) override;
    void OnEndDrag(const PointerEvent& pointer) override;
    void OnPointerClick(const PointerEvent&) override { OnClicked(); }

    // Without a `LastParent`, the widget stays where it is.
    virtual void ReturnToLastParent();
    void SetParent(Handle<DragHolder> dropTarget);
    bool IsDragged() const { return _isDragged; }

    Handle<DragHolder> LastParent;
    // Raising this makes the holder let go.
    Signal<Handle<Draggable>> Destroyed;
    Signal<> OnStartedDrag, OnEndedDrag, OnClicked;

protected:
    void Update() override;

private:
    PointerEvent _lastPointer;
    bool _isDragged = false;
};

} // namespace Source

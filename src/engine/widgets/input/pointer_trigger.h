// Lets a template bind calls to the pointer's events on a node.
#pragma once

#include "engine/assets/bound_calls.h"
#include "engine/base/signal.h"
#include "engine/widgets/input/pointer_handlers.h"
#include "engine/widgets/widget.h"

namespace Engine {

// A widget without a look of its own that listens for five pointer events. As events climb to the
// nearest handler, it also hears presses on widgets below its node that no closer node handles.
class PointerTrigger final : public Widget,
                             public IPointerDownHandler,
                             public IPointerUpHandler,
                             public IPointerClickHandler,
                             public IPointerEnterHandler,
                             public IPointerExitHandler {
public:
    void OnPointerDown(const PointerEvent& pointer) override;
    void OnPointerUp(const PointerEvent& pointer) override;
    void OnPointerClick(const PointerEvent& pointer) override;
    void OnPointerEnter(const PointerEvent& pointer) override;
    void OnPointerExit(const PointerEvent& pointer) override;

    // Lets a raycast hit the node's rect even where nothing is drawn.
    bool BlocksPointer() const override { return true; }
    void Describe(Fields& fields) override;

    Signal<PointerEvent> Pressed;
    Signal<PointerEvent> Released;
    Signal<PointerEvent> Clicked;

private:
    // Reached through `Describe` under the names given there, whereas code subscribes to the
    // signals above.
    BoundCalls _onDown, _onUp, _onClick, _onEnter, _onExit;
};

} // namespace Engine

// An item of a carousel: a button that also reports swipes.
#pragma once

#include "core/prelude.h"
#include "engine/widgets/input/pointer_handlers.h"

namespace Engine {
class Button;
}

namespace Source::UI {

class UiCarouseObjectView : public Component, public IDragHandler {
public:
    // In screen pixels.
    static constexpr float MinDragDistance = 10;

    void Describe(Fields& fields) override;

    void OnBeginDrag(const PointerEvent& pointer) override;
    void OnDrag(const PointerEvent& pointer) override;
    void OnEndDrag(const PointerEvent& pointer) override;

    // With the way from the start of the drag to its end.
    Signal<Vec2> SwipeAction;

protected:
    // An item that is taken away in mid-drag must not leave the map locked.
    void OnDisable() override;

    Handle<Button> _button;

private:
    void FinishDrag();

    bool _isDragStart = false;
    Vec2 _startPosition;
};

} // namespace Source::UI

namespace Source {
using UI::UiCarouseObjectView;
}

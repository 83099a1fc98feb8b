// Finds the widgets under the primary pointer and sends them its events, at the start of a frame.
#pragma once

#include "engine/widgets/input/pointer_handlers.h"

namespace Engine {

class PointerSystem : public Object {
public:
    static PointerSystem& Current();

    // The nodes of all widgets that block the pointer at a screen point, topmost first.
    List<Handle<Node>> RaycastAll(Vec2 screenPoint) const;
    // The topmost of them.
    Handle<Node> Raycast(Vec2 screenPoint) const;
    bool IsOverWidget(Vec2 screenPoint) const { return static_cast<bool>(Raycast(screenPoint)); }
    bool IsPointerOverWidget() const;
    // As things stood before the last release was delivered.
    bool WasReleasedOverWidget() const { return _wasReleasedOverWidget; }

    // While disabled, no press begins.
    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool isEnabled) { _isEnabled = isEnabled; }

    // True while the player's pointer events are being delivered: whatever happens now, the
    // player's own press or tap brought about.
    bool IsHandlingPointer() const { return _isHandling; }

    // Swallows every press that begins within that many seconds of unscaled time from now, as a
    // guarded node would: no widget hears it, and it counts as released over one, so that the map
    // leaves it alone too.
    void SwallowPressesFor(float seconds);

    // Called by `Input` when it has taken in a frame's events.
    void Process();

    // How far the pointer moves, in screen pixels, before a press becomes a drag.
    float DragThreshold = 10;

private:
    void Hover(Handle<Node> node);
    void Press();
    void BeginDrag();
    void Drag();
    void Release();
    void LiftPress();

    PointerEvent _pointer;
    List<Handle<Node>> _entered;
    Handle<Node> _pressedWidget;
    Handle<Node> _clickTarget;
    bool _isDown = false;
    bool _wasReleasedOverWidget = false;
    bool _isEnabled = true;
    bool _isHandling = false;
    bool _isPressSwallowed = false;
    float _swallowUntil = 0;
};

} // namespace Engine

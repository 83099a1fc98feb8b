// What a component implements to hear of the pointer. An event goes to the nearest node, on or
// above the widget that was hit, that has an enabled handler for it.
#pragma once

#include "engine/scene/node.h"

namespace Engine {

struct PointerEvent {
    // Screen points.
    Vec2 Position;
    Vec2 Delta;
    Vec2 PressPosition;
    float Wheel = 0;
    // The topmost widget under the pointer, the node that took the press, and the one being
    // dragged.
    Handle<Node> Hovered;
    Handle<Node> Pressed;
    Handle<Node> Dragged;
    bool IsDragging = false;
};

// clang-format off
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(const PointerEvent& pointer) = 0; };
// Also sent when something else starts to be dragged, which cancels the click.
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(const PointerEvent& pointer) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(const PointerEvent& pointer) = 0; };
// These two reach every node that the pointer enters or leaves, also during a drag.
class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(const PointerEvent& pointer) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(const PointerEvent& pointer) = 0; };
// Sent to what lies under the pointer, before the drag ends.
class IDropHandler { public: virtual ~IDropHandler() = default; virtual void OnDrop(const PointerEvent& pointer) = 0; };
class IWheelHandler { public: virtual ~IWheelHandler() = default; virtual void OnWheel(const PointerEvent& pointer) = 0; };
// clang-format on

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    // A handler that declines leaves the drag to the next one above it.
    virtual bool AcceptsDrag(const PointerEvent&) const { return true; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent& pointer) = 0;
    virtual void OnEndDrag(const PointerEvent&) {}
};

} // namespace Engine

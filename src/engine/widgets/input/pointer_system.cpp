/*
 * Turns the frame's pointer state into events for nodes. `Process` first finds the topmost widget
 * under the pointer and updates who is hovered, then handles a press or a drag, then the wheel,
 * and last a release. The press remembers its widget and its click target, which the drag and the
 * release use later. Handlers are looked up from a node upwards, and each callback runs through
 * `Guarded`.
 */
#include "engine/widgets/input/pointer_system.h"

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/process.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/input/tap_guard.h"

namespace Engine {

namespace {

// A null node gives an empty list, so sending to one does nothing. The list is complete before a
// callback runs, so a handler added by a callback does not hear the same event.
template <class Handler> List<Handle<Handler>> HandlersOn(const Handle<Node>& node) {
    List<Handle<Handler>> handlers;
    for (int i = 0; node && i < node->ComponentCount(); ++i) {
        Component& component = node->ComponentAt(i);
        auto* handler = dynamic_cast<Handler*>(&component);
        if (handler && component.IsActiveAndEnabled()) handlers.Add(handler);
    }
    return handlers;
}

template <class Handler> Handle<Node> NearestWith(Handle<Node> node) {
    while (node && HandlersOn<Handler>(node).IsEmpty()) node = node->Parent();
    return node;
}

template <class Handler>
void Send(const Handle<Node>& node, void (Handler::*callback)(const PointerEvent&),
          const PointerEvent& pointer) {
    for (const Handle<Handler>& handler : HandlersOn<Handler>(node)) {
        Guarded([&] { (*handler.*callback)(pointer); });
    }
}

// The clip is tested in screen points, but the rect in the widget's own space, so the point is
// first taken back through the canvas transform. When that yields no point, there is no hit.
bool IsHit(const Widget& widget, const Shading& shading, CanvasMode mode, Vec2 point) {
    if (!widget.BlocksPointer() || (shading.Clip && !shading.Clip->Contains(point))) return false;
    const Rect& rect = widget.GetRect().LocalRect();
    const std::optional<Vec2> local = Canvas::ToScreen(widget.GetNode(), mode).Unapply(point);
    return local && rect.Contains(*local);
}

bool IsGuarded(const Handle<Node>& node) { return node && TapGuard::IsGuarded(*node); }

} // namespace

PointerSystem& PointerSystem::Current() { return Global<PointerSystem>(); }

void PointerSystem::SwallowPressesFor(float seconds) {
    // A shorter request never cuts a longer one that is still running.
    _swallowUntil = std::max(_swallowUntil, Clock::UnscaledTime() + seconds);
}

List<Handle<Node>> PointerSystem::RaycastAll(Vec2 screenPoint) const {
    List<Handle<Node>> hits;
    for (const Canvas* canvas : Canvas::AllInOrder()) {
        const CanvasMode mode = canvas->Mode();
        canvas->Walk(Canvas::Audience::Pointer, [&](const Widget& widget, const Shading& shading) {
            Node* node = &widget.GetNode();
            // A node with several blocking widgets is listed once, at the place of the first one
            // walked.
            if (IsHit(widget, shading, mode, screenPoint) && !hits.Contains(node)) hits.Add(node);
        });
    }
    hits.Reverse();
    return hits;
}

Handle<Node> PointerSystem::Raycast(Vec2 screenPoint) const {
    const List<Handle<Node>> hits = RaycastAll(screenPoint);
    return hits.IsEmpty() ? nullptr : hits.First();
}

bool PointerSystem::IsPointerOverWidget() const { return IsOverWidget(Input::PointerPosition()); }

void PointerSystem::Process() {
    _isHandling = true;
    // Clears the flag on every way out of `Process`, the early returns included.
    const struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{_isHandling};
    // Must come before the position is overwritten, as it needs last frame's.
    _pointer.Delta = Input::PointerPosition() - _pointer.Position;
    _pointer.Position = Input::PointerPosition();
    _pointer.Wheel = Input::Wheel();
    const bool hasMoved = _pointer.Delta != Vec2{};
    const bool isPressing = _isEnabled && Input::WasPointerPressed();
    const bool isScrolling = _isEnabled && _pointer.Wheel != 0;
    // Does not ask `_isEnabled`, so a press that began before disabling still gets its release.
    const bool isReleasing = _isDown && !Input::IsPointerHeld();
    // With a still pointer no raycast is made, so a widget that appears beneath it is not entered
    // until the next move, press, wheel turn or release.
    if (!hasMoved && !isPressing && !isScrolling && !isReleasing) return;

    // Comes first because the press, wheel and release steps all read `Hovered`.
    Hover(Raycast(_pointer.Position));
    if (isPressing) {
        Press();
    } else if (_isDown && hasMoved) {
        Drag();
    }
    if (isScrolling)
        Send(NearestWith<IWheelHandler>(_pointer.Hovered), &IWheelHandler::OnWheel, _pointer);
    if (!isReleasing) return;
    // Read before `Release`, which ends by clearing `Hovered`.
    _wasReleasedOverWidget = _pointer.Hovered || _isPressSwallowed;
    Release();
}

void PointerSystem::Hover(Handle<Node> node) {
    _pointer.Hovered = node;
    List<Handle<Node>> entered;
    for (; node; node = node->Parent()) entered.Add(node);

    // Compares the old and new chains of nodes up to the root. Moving between two buttons in one
    // panel sends an exit to the first and an enter to the second, while the panel hears nothing.
    const List<Handle<Node>> before = std::exchange(_entered, entered);
    for (const Handle<Node>& left : before) {
        if (!entered.Contains(left)) Send(left, &IPointerExitHandler::OnPointerExit, _pointer);
    }
    for (const Handle<Node>& reached : entered) {
        if (!before.Contains(reached))
            Send(reached, &IPointerEnterHandler::OnPointerEnter, _pointer);
    }
}

void PointerSystem::Press() {
    // Set even for a swallowed press, so that its release is still noticed and counts as over a
    // widget.
    _isDown = true;
    _pointer.Delta = {};
    _pointer.PressPosition = _pointer.Position;
    _isPressSwallowed = IsGuarded(_pointer.Hovered) || Clock::UnscaledTime() < _swallowUntil;
    if (_isPressSwallowed) {
        // Swallowed: no press, no click and no drag, and nothing beneath hears it.
        _pressedWidget = _clickTarget = _pointer.Pressed = nullptr;
        return;
    }
    _pressedWidget = _pointer.Hovered;
    _clickTarget = NearestWith<IPointerClickHandler>(_pressedWidget);
    const Handle<Node> downTarget = NearestWith<IPointerDownHandler>(_pressedWidget);
    // The node that will hear the pointer go up: the nearest down handler, else the click target,
    // else the nearest up handler.
    _pointer.Pressed = downTarget ? downTarget : _clickTarget;
    if (!_pointer.Pressed) _pointer.Pressed = NearestWith<IPointerUpHandler>(_pressedWidget);
    Send(downTarget, &IPointerDownHandler::OnPointerDown, _pointer);
}

void PointerSystem::BeginDrag() {
    const auto accepts = [&](const Handle<IDragHandler>& handler) {
        return handler->AcceptsDrag(_pointer);
    };
    // Climbs until a node has at least one handler that accepts the drag.
    Handle<Node> node = _pressedWidget;
    while (node && !HandlersOn<IDragHandler>(node).Any(accepts)) node = node->Parent();
    if (!node) return;

    _pointer.Dragged = node;
    _pointer.IsDragging = true;
    Send(node, &IDragHandler::OnBeginDrag, _pointer);
    // A node that drags itself keeps its press and may still be clicked. When another node takes
    // the drag, such as a list around a button, the button gets its up event now and loses the
    // click.
    if (_pointer.Pressed == node) return;
    LiftPress();
    _clickTarget = nullptr;
}

void PointerSystem::Drag() {
    // With the threshold at 10, a press at (100, 100) turns into a drag at (106, 108), exactly 10
    // away. If no handler accepts, `IsDragging` stays false and later moves ask again.
    if (!_pointer.IsDragging &&
        Distance(_pointer.Position, _pointer.PressPosition) >= DragThreshold)
        BeginDrag();
    Send(_pointer.Dragged, &IDragHandler::OnDrag, _pointer);
}

void PointerSystem::Release() {
    _isDown = false;
    LiftPress();
    // The pointer may end on another child, as long as the nearest click handler from there is the
    // node that was pressed.
    if (_clickTarget && _clickTarget == NearestWith<IPointerClickHandler>(_pointer.Hovered) &&
        !IsGuarded(_clickTarget)) {
        Send(_clickTarget, &IPointerClickHandler::OnPointerClick, _pointer);
    }
    if (_pointer.IsDragging) {
        Send(NearestWith<IDropHandler>(_pointer.Hovered), &IDropHandler::OnDrop, _pointer);
        Send(_pointer.Dragged, &IDragHandler::OnEndDrag, _pointer);
    }
    _pointer.Dragged = nullptr;
    _pointer.IsDragging = false;
    Hover(nullptr);
}

void PointerSystem::LiftPress() {
    Send(_pointer.Pressed, &IPointerUpHandler::OnPointerUp, _pointer);
    // Cleared so that the up event goes out once, even when a drag has already lifted the press.
    _pointer.Pressed = nullptr;
}

} // namespace Engine

// Moves a larger content rectangle behind its own, by drag, fling or wheel, and clips it.
#pragma once

#include "engine/base/signal.h"
#include "engine/widgets/input/pointer_handlers.h"
#include "engine/widgets/widget.h"

namespace Engine {

// What happens at the content's ends.
ENGINE_ENUM(ScrollMovement, Unrestricted, Elastic, Clamped);

class ScrollView : public Widget, public IDragHandler, public IWheelHandler {
public:
    // The first child, unless the template names another.
    RectTransform& Content() const;
    // The view's own rectangle, unless the template names another.
    RectTransform& Viewport() const;

    bool IsHorizontal() const { return _isHorizontal; }
    bool IsVertical() const { return _isVertical; }
    void SetHorizontal(bool isHorizontal) { _isHorizontal = isHorizontal; }
    void SetVertical(bool isVertical) { _isVertical = isVertical; }
    ScrollMovement Movement() const { return _movement; }
    void SetMovement(ScrollMovement movement) { _movement = movement; }

    // (0, 0) shows the content's lower left corner and (1, 1) its upper right.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    void SetNormalizedPosition(Axis axis, float position);
    float HorizontalPosition() const { return NormalizedPosition().x; }
    float VerticalPosition() const { return NormalizedPosition().y; }
    void SetHorizontalPosition(float position) {
        SetNormalizedPosition(Axis::Horizontal, position);
    }
    void SetVerticalPosition(float position) { SetNormalizedPosition(Axis::Vertical, position); }
    // Scrolls no further than it takes to bring a rectangle of the content into view.
    void Reveal(const RectTransform& item);

    Vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _isDragging; }

    bool AcceptsDrag(const PointerEvent& pointer) const override;
    void OnBeginDrag(const PointerEvent& pointer) override;
    void OnDrag(const PointerEvent& pointer) override;
    void OnEndDrag(const PointerEvent& pointer) override;
    void OnWheel(const PointerEvent& pointer) override;

    bool BlocksPointer() const override { return true; }
    void Shade(Shading& shading) const override;
    bool ShadesFromItsBranch() const override;
    std::optional<LayoutSize> Measure(Axis axis) const override;
    void Describe(Fields& fields) override;

    // With the normalised position, in each frame in which the content has moved.
    Signal<Vec2> Scrolled;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool Scrolls(Axis axis) const { return axis == Axis::Horizontal ? _isHorizontal : _isVertical; }
    bool HasContent() const;
    Rect InViewport(const RectTransform& rect) const;
    Rect ContentBounds() const;
    // The move that brings the content back within its ends after it has moved by `shift`.
    float Correction(Axis axis, float shift = 0) const;
    void MoveContent(Axis axis, float shift);
    void Coast(Axis axis, float seconds);

    Handle<RectTransform> _content;
    Handle<RectTransform> _viewport;
    bool _isHorizontal = false;
    bool _isVertical = true;
    bool _hasInertia = true;
    ScrollMovement _movement = ScrollMovement::Elastic;

    bool _isDragging = false;
    Vec2 _velocity;
    Vec2 _dragStartPointer;
    Vec2 _dragStartContent;
    Vec2 _lastPosition;
};

} // namespace Engine

/*
 * Scrolls by changing the content's anchored position, which is the only record of how far it has
 * scrolled. Drags, the wheel, Reveal and coasting each work out a shift, ask Correction how far it
 * would pass the ends, and hand the result to MoveContent. During a drag LateUpdate measures the
 * speed; afterwards Coast uses it up and pulls the content back from beyond its ends. Scrolled is
 * raised from LateUpdate alone, so several moves within a frame give one signal.
 */
#include "engine/widgets/controls/scroll_view.h"

#include "engine/base/clock.h"
#include "engine/widgets/layout/layout.h"

namespace Engine {

namespace {

// Raised to the power of the elapsed seconds, so the frame rate does not matter: a speed of 1000
// falls to about 367 after half a second and 135 after a whole one.
constexpr float SpeedLeftAfterASecond = 0.135f;
constexpr float RestingSpeed = 4;
// Also the least excess of content over view that NormalizedPosition counts as scrollable.
constexpr float RestingDistance = 0.1f;
// Rates of exponential approach, per second.
constexpr float SpringRate = 14;
constexpr float OvershootBraking = 30;
// Times the frame's seconds this is the weight of the newest speed: 0.25 at 60 frames a second.
constexpr float DragSpeedTracking = 15;
constexpr float WheelStep = 140;

// How far content follows a pull past its end: less and less, and never by a whole view.
float RubberBand(float pull, float viewSize) {
    constexpr float give = 0.55f;
    if (viewSize <= 0) return 0;
    // For a view of 1000, a pull of 100 gives about 52 and a pull of 1000 about 355.
    return std::copysign(viewSize - viewSize / (std::abs(pull) * give / viewSize + 1), pull);
}

} // namespace

// Without a named content this takes child 0, so callers check HasContent first.
RectTransform& ScrollView::Content() const {
    return _content ? *_content : RectTransform::Of(Viewport().GetNode().Child(0));
}

RectTransform& ScrollView::Viewport() const { return _viewport ? *_viewport : GetRect(); }

Vec2 ScrollView::NormalizedPosition() const {
    const Rect view = Viewport().LocalRect();
    const Rect content = ContentBounds();
    // Content that does not exceed the view reports its left and upper end.
    Vec2 position{0, 1};
    for (Axis axis : BothAxes) {
        const float range = Along(content.Size() - view.Size(), axis);
        // A view from 0 to 100 over content from -50 to 250 has a range of 200 and gives 50 / 200
        // = 0.25. Overshoot gives values outside 0 to 1.
        if (range > RestingDistance)
            Along(position, axis) = Along(view.Min() - content.Min(), axis) / range;
    }
    return position;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    for (Axis axis : BothAxes) SetNormalizedPosition(axis, Along(position, axis));
}

void ScrollView::SetNormalizedPosition(Axis axis, float position) {
    if (!Scrolls(axis) || !std::isfinite(position)) return;
    // Sizes must be up to date, as the target is a fraction of the excess of content over view.
    Layout::Flush();
    const Rect view = Viewport().LocalRect();
    const Rect content = ContentBounds();
    const Vec2 wantedMin = view.Min() - (content.Size() - view.Size()) * position;
    // No Correction here: a position outside 0 to 1 goes past the end, and Coast brings it back
    // later unless movement is unrestricted.
    MoveContent(axis, Along(wantedMin - content.Min(), axis));
    Along(_velocity, axis) = 0;
}

void ScrollView::Reveal(const RectTransform& item) {
    Layout::Flush();
    const Rect view = Viewport().LocalRect();
    const Rect bounds = InViewport(item);
    for (Axis axis : BothAxes) {
        // An item already in view gives 0. One from 120 to 150 in a view from 0 to 100 is clamped
        // to -50, just enough to bring its far edge in.
        const float shift = Clamp(0.0f, Along(view.Min() - bounds.Min(), axis),
                                  Along(view.Max() - bounds.Max(), axis));
        if (Scrolls(axis)) MoveContent(axis, shift + Correction(axis, shift));
    }
    StopMovement();
}

// A view inside another leaves it the drags across its own direction.
bool ScrollView::AcceptsDrag(const PointerEvent& pointer) const {
    if (!HasContent()) return false;
    const Vec2 pull = pointer.Position - pointer.PressPosition;
    // The longer component of the pull decides its direction; a tie counts as vertical.
    if (Scrolls(std::abs(pull.x) > std::abs(pull.y) ? Axis::Horizontal : Axis::Vertical))
        return true;
    // With no scroll view further up there is none to leave the drag to, so it is taken in either
    // direction.
    const Node* parent = GetNode().ParentOrNull();
    return !parent || !parent->GetComponentAbove<ScrollView>();
}

void ScrollView::OnBeginDrag(const PointerEvent& pointer) {
    _isDragging = true;
    _velocity = {};
    // Starts from the press, so the way the pointer went before the drag began counts too.
    _dragStartPointer = Viewport().ScreenToLocal(pointer.PressPosition);
    _dragStartContent = _lastPosition = Content().AnchoredPosition();
}

void ScrollView::OnDrag(const PointerEvent& pointer) {
    if (!_isDragging) return;
    // Works from the start of the drag rather than the last event, so the rubber band's give does
    // not add up from event to event.
    const Vec2 wanted =
        _dragStartContent + Viewport().ScreenToLocal(pointer.Position) - _dragStartPointer;
    for (Axis axis : BothAxes) {
        if (!Scrolls(axis)) continue;
        const float shift = Along(wanted - Content().AnchoredPosition(), axis);
        const float correction = Correction(axis, shift);
        const float stretch = _movement == ScrollMovement::Elastic
                                  ? RubberBand(-correction, Along(Viewport().Size(), axis))
                                  : 0;
        // Shift plus correction ends exactly at the limit, and stretch goes beyond it: in a view
        // of 1000, a pull 100 too far shows as about 52.
        MoveContent(axis, shift + correction + stretch);
    }
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    _isDragging = false;
    if (!_hasInertia) StopMovement();
}

void ScrollView::OnWheel(const PointerEvent& pointer) {
    const Axis axis = _isVertical ? Axis::Vertical : Axis::Horizontal;
    if (!HasContent() || !Scrolls(axis)) return;
    // The vertical axis wins when both scroll. A positive wheel value moves the content down,
    // towards showing its top.
    const float shift = pointer.Wheel * (_isVertical ? -WheelStep : WheelStep);
    MoveContent(axis, shift + Correction(axis, shift));
    StopMovement();
}

void ScrollView::Shade(Shading& shading) const { shading.ClipTo(Viewport().ScreenRect()); }

bool ScrollView::ShadesFromItsBranch() const {
    return !_viewport || _viewport->GetNode().IsWithin(GetNode());
}

std::optional<LayoutSize> ScrollView::Measure(Axis axis) const {
    if (!HasContent()) return std::nullopt;
    const LayoutSize content = Layout::SizeOf(Content(), axis);
    // Along a scrolling axis only the content's preferred size is passed on, since the view may be
    // smaller than its content.
    return Scrolls(axis) ? LayoutSize{0, content.Preferred, 1} : content;
}

void ScrollView::Describe(Fields& fields) {
    fields("Content", _content);
    fields("Viewport", _viewport);
    fields("Horizontal", _isHorizontal);
    fields("Vertical", _isVertical);
    fields("Inertia", _hasInertia);
    fields("Movement", _movement);
}

void ScrollView::OnDisable() {
    // Further OnDrag calls are then ignored until a new drag begins.
    _isDragging = false;
    StopMovement();
}

void ScrollView::LateUpdate() {
    // Unscaled time keeps scrolling alive while the game's own time is slowed or stopped.
    const float seconds = Clock::UnscaledDeltaTime();
    if (!HasContent() || seconds <= 0) return;
    if (_isDragging) {
        const Vec2 speed = (Content().AnchoredPosition() - _lastPosition) / seconds;
        // A pointer held still pulls the speed towards zero, so letting go after a pause causes no
        // fling.
        _velocity = Lerp(_velocity, speed, seconds * DragSpeedTracking);
    } else {
        for (Axis axis : BothAxes) {
            if (Scrolls(axis)) Coast(axis, seconds);
        }
    }
    const Vec2 position = Content().AnchoredPosition();
    if (std::exchange(_lastPosition, position) != position) Scrolled(NormalizedPosition());
}

bool ScrollView::HasContent() const { return _content || Viewport().GetNode().ChildCount() > 0; }

// Goes by local poses, so that it also holds while a window is scaled to nothing.
Rect ScrollView::InViewport(const RectTransform& rect) const {
    Rect bounds = rect.LocalRect();
    const Node* viewport = &Viewport().GetNode();
    // Applies each node's scale and position on the way up and stops before the viewport, which
    // leaves the result in the viewport's local space. Rotation is not considered.
    for (const Node* node = &rect.GetNode(); node && node != viewport;
         node = node->ParentOrNull()) {
        const Vec3 scale = node->LocalScale();
        bounds = Affine{node->LocalPosition().XY(), {scale.x, 0}, {0, scale.y}}.BoundsOf(bounds);
    }
    return bounds;
}

// Content smaller than the view counts as filling it, spread around its pivot.
Rect ScrollView::ContentBounds() const {
    const Rect view = Viewport().LocalRect();
    if (!HasContent()) return view;
    const Rect content = InViewport(Content());
    // Widening small content to the view's size keeps the limits in Correction in order. Content
    // from 300 to 400 with its pivot at the top, in a view from 0 to 400, lacks 300 and counts as
    // 0 to 400.
    const Vec2 lack{std::max(0.0f, view.Width - content.Width),
                    std::max(0.0f, view.Height - content.Height)};
    const Vec2 min = content.Min() - lack * Content().Pivot();
    return RectBetween(min, min + content.Size() + lack);
}

float ScrollView::Correction(Axis axis, float shift) const {
    if (_movement == ScrollMovement::Unrestricted) return 0;
    const Rect view = Viewport().LocalRect();
    const Rect content = ContentBounds();
    // A view from 0 to 100 over content from -50 to 250 allows shifts from -150 to 50, so a shift
    // of 80 gives a correction of -30.
    return Clamp(shift, Along(view.Max() - content.Max(), axis),
                 Along(view.Min() - content.Min(), axis)) -
           shift;
}

void ScrollView::MoveContent(Axis axis, float shift) {
    // Skipping tiny shifts keeps rounding errors from raising Scrolled while the content rests.
    constexpr float roundingNoise = 0.001f;
    if (std::abs(shift) < roundingNoise || !HasContent()) return;
    Vec2 position = Content().AnchoredPosition();
    Along(position, axis) += shift;
    Content().SetAnchoredPosition(position);
}

// Runs at zero speed too, so content left beyond its end by a resize also returns.
void ScrollView::Coast(Axis axis, float seconds) {
    float& speed = Along(_velocity, axis);
    speed *= std::pow(SpeedLeftAfterASecond, seconds);
    if (std::abs(speed) < RestingSpeed) speed = 0;

    const float shift = speed * seconds;
    const float correction = Correction(axis, shift);
    const bool springsBack =
        _movement == ScrollMovement::Elastic && std::abs(correction) > RestingDistance;
    // Clamped movement, or an overshoot too small to see, stops dead and is corrected in full. A
    // larger elastic one is braked and covers about 21 percent of the way back per frame at 60
    // frames a second.
    if (correction != 0) speed *= springsBack ? std::exp(-OvershootBraking * seconds) : 0;
    MoveContent(axis, shift + correction * (springsBack ? 1 - std::exp(-SpringRate * seconds) : 1));
}

} // namespace Engine

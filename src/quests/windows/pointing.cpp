#include "quests/windows/pointing.h"

#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/text.h"

namespace Source {

namespace {

// Another side is taken only when it hides clearly less.
constexpr float ClearlyLess = 0.8f;
constexpr float MostShift = 0.5f;
constexpr float AlongWideSide = 0.25f;

float AreaOf(const Rect& rect) { return rect.Width * rect.Height; }

bool IsWithin(const Node& node, const Node& ancestor) {
    if (&node == &ancestor) return true;
    for (Handle<Node> at = node.Parent(); at; at = at->Parent()) {
        if (at.Get() == &ancestor) return true;
    }
    return false;
}

bool IsOnScreenCanvas(const Node& node) {
    const Canvas* canvas = Canvas::RootOf(node);
    return canvas && canvas->Mode() == CanvasMode::Screen;
}

List<Rect> TextsOnScreen(const Node& pointer) {
    List<Rect> texts;
    for (const Handle<Text>& label : World::Current().FindAll<Text>()) {
        if (label->PlainText().empty() || IsWithin(label->GetNode(), pointer)) continue;
        if (IsOnScreenCanvas(label->GetNode())) texts.Add(label->GetRect().ScreenRect());
    }
    return texts;
}

Rect ScreenArea() { return {0, 0, Screen::Size().x, Screen::Size().y}; }

// The other controls beside the one pointed at: the tiles of a strip, the cards of a list. A
// control that holds the one pointed at, and a catcher of stray taps as big as a window, are
// none of them.
List<Rect> ControlsBeside(const Node& pointer, const std::optional<Rect>& area) {
    constexpr float MostOfScreen = 0.25f;
    List<Rect> controls;
    if (!area) return controls;
    const Vec2 pointedAt = area->Center();
    const float screen = ScreenArea().Width * ScreenArea().Height;
    for (const Handle<Button>& button : World::Current().FindAll<Button>()) {
        if (IsWithin(button->GetNode(), pointer) || !IsOnScreenCanvas(button->GetNode())) continue;
        const auto rect = button->GetNode().GetComponent<RectTransform>();
        if (!rect) continue;
        const Rect control = rect->ScreenRect();
        if (control.Contains(pointedAt) || control.Width * control.Height > screen * MostOfScreen)
            continue;
        controls.Add(control);
    }
    return controls;
}

// The ring that pulses around the fingertip, at its widest.
std::optional<Rect> RingOf(const Node& pointer) {
    constexpr float Widest = 1.3f;
    const Handle<Node> ring = pointer.Find("TapCircle");
    if (!ring || !ring->IsActiveInHierarchy() || ring->LocalScale().x == 0) return std::nullopt;
    const Rect drawn = RectTransform::Of(*ring).ScreenRect();
    const Vec2 size = drawn.Size() / std::abs(ring->LocalScale().x) * Widest;
    const Vec2 middle = drawn.Center();
    return Rect{middle.x - size.x / 2, middle.y - size.y / 2, size.x, size.y};
}

// How far to move along one axis to bring [low, high] into [least, most] as far as it fits.
float IntoRange(float low, float high, float least, float most) {
    if (low < least) return std::min(least - low, std::max(most - high, 0.0f));
    if (high > most) return -std::min(high - most, std::max(low - least, 0.0f));
    return 0;
}

} // namespace

Vec3 KeepHandOnScreen(Node& pointer, Vec3 spot, const std::optional<Rect>& area) {
    pointer.SetPosition(spot);
    const Handle<Node> hand = pointer.Find("Hand");
    if (!hand || !area) return spot;
    const Rect covered = RectTransform::Of(*hand).ScreenRect();
    const Rect screen = ScreenArea();
    // No further than half the control's smaller side, so that the tip stays by the corner and
    // off the control's name and price; along a wide button, up to a quarter of its length, so
    // that a hand at a button as wide as the screen is not cut off.
    const float nearCorner = std::min(area->Width, area->Height) * MostShift;
    const auto shift = [&](float wanted, float length, float least, float most) {
        const float reach = std::max(nearCorner, length * AlongWideSide);
        return Clamp(Clamp(wanted, -reach, reach), least, most);
    };
    Vec3 moved = spot;
    moved.x += shift(IntoRange(covered.Min().x, covered.Max().x, 0, screen.Width), area->Width,
                     area->Min().x - spot.x, area->Max().x - spot.x);
    moved.y += shift(IntoRange(covered.Min().y, covered.Max().y, 0, screen.Height), area->Height,
                     area->Min().y - spot.y, area->Max().y - spot.y);
    pointer.SetPosition(moved);
    return moved;
}

PointerSide ClearestSide(Node& pointer, PointerSide preferred,
                         const std::function<Vec3(PointerSide)>& spotOf,
                         const std::optional<Rect>& area) {
    const Handle<Node> hand = pointer.Find("Hand");
    const auto place = [&](PointerSide side) {
        FlipPointer(pointer, side.FlippedHorizontally, side.FlippedVertically);
        KeepHandOnScreen(pointer, spotOf(side), area);
    };
    if (!hand) {
        place(preferred);
        return preferred;
    }
    const List<Rect> texts = TextsOnScreen(pointer);
    const List<Rect> controls = ControlsBeside(pointer, area);
    const Rect screen = ScreenArea();
    // A hand cut off by the screen's edge is worse than one over a word, and one over a
    // neighbouring control is better than either.
    constexpr float OffScreenWeight = 4;
    constexpr float ControlWeight = 0.2f;
    const auto hidden = [&](PointerSide side) {
        place(side);
        const Rect covered = RectTransform::Of(*hand).ScreenRect();
        const std::optional<Rect> ring = RingOf(pointer);
        float hides = (AreaOf(covered) - AreaOf(covered.Intersection(screen))) * OffScreenWeight;
        for (const Rect& text : texts) {
            hides += AreaOf(covered.Intersection(text));
            if (ring) hides += AreaOf(ring->Intersection(text));
        }
        for (const Rect& control : controls)
            hides += AreaOf(covered.Intersection(control)) * ControlWeight;
        return hides;
    };

    PointerSide best = preferred;
    float least = hidden(preferred);
    for (const PointerSide other :
         {PointerSide{!preferred.FlippedHorizontally, preferred.FlippedVertically},
          PointerSide{preferred.FlippedHorizontally, !preferred.FlippedVertically},
          PointerSide{!preferred.FlippedHorizontally, !preferred.FlippedVertically}}) {
        const float area = hidden(other);
        if (area < least * ClearlyLess) {
            best = other;
            least = area;
        }
    }
    place(best);
    return best;
}

} // namespace Source

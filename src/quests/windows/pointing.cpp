#include "quests/windows/pointing.h"

#include "engine/base/text.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/geometry.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/text.h"
#include "engine/widgets/text/typesetter.h"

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

// What the letters of the screen's labels cover: a short word in a wide label leaves the rest of
// the label free for the hand.
List<Rect> TextsOnScreen(const Node& pointer) {
    List<Rect> texts;
    for (const Handle<Text>& label : World::Current().FindAll<Text>()) {
        if (label->PlainText().empty() || IsWithin(label->GetNode(), pointer)) continue;
        if (!label->GetNode().IsActiveInHierarchy() || !IsOnScreenCanvas(label->GetNode()))
            continue;
        if (const std::optional<Rect> drawn = DrawnArea(*label)) texts.Add(*drawn);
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

// The hand swings away from its tip and back as it taps, by about an eighth of its size: what it
// covers is all it sweeps.
Rect SweptByHand(const Node& pointer, Node& hand) {
    constexpr float Swing = 0.13f;
    const Rect at = RectTransform::Of(hand).ScreenRect();
    const Vec3 tip = pointer.Position();
    Vec2 low = at.Min(), high = at.Max();
    const Vec2 swing = at.Size() * Swing;
    if (at.Center().x >= tip.x)
        high.x += swing.x;
    else
        low.x -= swing.x;
    if (at.Center().y >= tip.y)
        high.y += swing.y;
    else
        low.y -= swing.y;
    return RectBetween(low, high);
}

// How far to move along one axis to bring [low, high] into [least, most] as far as it fits.
float IntoRange(float low, float high, float least, float most) {
    if (low < least) return std::min(least - low, std::max(most - high, 0.0f));
    if (high > most) return -std::min(high - most, std::max(low - least, 0.0f));
    return 0;
}

} // namespace

std::optional<Rect> DrawnArea(const Text& label) {
    const Rect& local = label.GetRect().LocalRect();
    const Vec2 topLeft{local.x, local.Max().y};
    std::optional<Rect> drawn;
    for (const PlacedCharacter& placed : label.Block().Characters) {
        if (placed.Advance <= 0 || IsWhiteSpace(label.Content().Characters[placed.Index].Code))
            continue;
        const Rect cell = placed.Cell();
        const Rect at{topLeft.x + cell.x, topLeft.y + cell.y, cell.Width, cell.Height};
        drawn = drawn ? RectBetween(Vec2{std::min(drawn->Min().x, at.Min().x),
                                         std::min(drawn->Min().y, at.Min().y)},
                                    Vec2{std::max(drawn->Max().x, at.Max().x),
                                         std::max(drawn->Max().y, at.Max().y)})
                      : at;
    }
    if (!drawn) return std::nullopt;
    return label.GetRect().ToScreen().BoundsOf(*drawn);
}

Vec3 KeepHandOnScreen(Node& pointer, Vec3 spot, const std::optional<Rect>& area) {
    pointer.SetPosition(spot);
    const Handle<Node> hand = pointer.Find("Hand");
    if (!hand || !area) return spot;
    const Rect covered = SweptByHand(pointer, *hand);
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
        FlipPointer(pointer, side);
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
    // The ring lies where the player looks, on the control's own name and price.
    constexpr float RingWeight = 4;
    const auto hidden = [&](PointerSide side) {
        place(side);
        const Rect covered = SweptByHand(pointer, *hand);
        const std::optional<Rect> ring = RingOf(pointer);
        float hides = (AreaOf(covered) - AreaOf(covered.Intersection(screen))) * OffScreenWeight;
        for (const Rect& text : texts) {
            hides += AreaOf(covered.Intersection(text));
            if (ring) hides += AreaOf(ring->Intersection(text)) * RingWeight;
        }
        for (const Rect& control : controls)
            hides += AreaOf(covered.Intersection(control)) * ControlWeight;
        return hides;
    };

    // The full hand from each side first, then the middle of the edge, then smaller hands: each
    // is taken only when it hides clearly less than the best before it.
    constexpr float Scales[] = {1.0f, 0.8f, 0.6f, 0.5f};
    PointerSide best = preferred;
    float least = hidden(preferred);
    for (const float scale : Scales) {
        for (const bool atMiddle : {false, true}) {
            for (const auto& [horizontally, vertically] :
                 {std::pair{preferred.FlippedHorizontally, preferred.FlippedVertically},
                  std::pair{!preferred.FlippedHorizontally, preferred.FlippedVertically},
                  std::pair{preferred.FlippedHorizontally, !preferred.FlippedVertically},
                  std::pair{!preferred.FlippedHorizontally, !preferred.FlippedVertically}}) {
                const PointerSide other{horizontally, vertically, preferred.Scale * scale,
                                        atMiddle};
                if (least <= 0) break;
                const float area = hidden(other);
                if (area < least * ClearlyLess) {
                    best = other;
                    least = area;
                }
            }
        }
    }
    place(best);
    return best;
}

} // namespace Source

#include "quests/windows/pointing.h"

#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/text.h"

namespace Source {

namespace {

// Another side is taken only when it hides clearly less.
constexpr float ClearlyLess = 0.8f;
constexpr float MostShift = 0.5f;

float AreaOf(const Rect& rect) { return rect.Width * rect.Height; }

bool IsWithin(const Node& node, const Node& ancestor) {
    if (&node == &ancestor) return true;
    for (Handle<Node> at = node.Parent(); at; at = at->Parent()) {
        if (at.Get() == &ancestor) return true;
    }
    return false;
}

List<Rect> TextsOnScreen(const Node& pointer) {
    List<Rect> texts;
    for (const Handle<Text>& label : World::Current().FindAll<Text>()) {
        if (label->PlainText().empty() || IsWithin(label->GetNode(), pointer)) continue;
        const Canvas* canvas = Canvas::RootOf(label->GetNode());
        if (canvas && canvas->Mode() == CanvasMode::Screen)
            texts.Add(label->GetRect().ScreenRect());
    }
    return texts;
}

Rect ScreenArea() { return {0, 0, Screen::Size().x, Screen::Size().y}; }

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
    // off the control's name and price.
    const float reach = std::min(area->Width, area->Height) * MostShift;
    const auto shift = [&](float wanted, float least, float most) {
        return Clamp(Clamp(wanted, -reach, reach), least, most);
    };
    Vec3 moved = spot;
    moved.x += shift(IntoRange(covered.Min().x, covered.Max().x, 0, screen.Width),
                     area->Min().x - spot.x, area->Max().x - spot.x);
    moved.y += shift(IntoRange(covered.Min().y, covered.Max().y, 0, screen.Height),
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
    const Rect screen = ScreenArea();
    const auto hidden = [&](PointerSide side) {
        place(side);
        const Rect covered = RectTransform::Of(*hand).ScreenRect();
        float area = AreaOf(covered) - AreaOf(covered.Intersection(screen));
        for (const Rect& text : texts) area += AreaOf(covered.Intersection(text));
        return area;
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

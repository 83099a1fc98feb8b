/*
 * Tells what shows on the screen and where a touch would reach a named node. Both answers come
 * from a walk over the active nodes of the current world, and for widgets both use the middle of
 * the part left after clipping. Whether that point is reachable is decided by casting a ray
 * through the pointer system, and for things in the world by a physics ray as well. Nothing is
 * kept between calls, so an answer holds only until the scene changes.
 */
#include "drive/sight.h"

#include "engine/scene/world.h"
#include "engine/stage/camera.h"
#include "engine/stage/collider.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/control.h"
#include "engine/widgets/input/pointer_system.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/text.h"

namespace Drive {

namespace {

constexpr float FaintestVisibleAlpha = 0.01f;

Rect WholeScreen() { return {0, 0, Screen::Size().x, Screen::Size().y}; }

// Visits a parent before its children, which gives the order of the scene. An inactive node ends
// the walk for everything below it.
void VisitActive(Node& node, const std::function<void(Node&)>& visit) {
    if (!node.IsActiveInHierarchy()) return;
    visit(node);
    for (int i = 0; i < node.ChildCount(); ++i) VisitActive(node.Child(i), visit);
}

void VisitActiveNodes(const std::function<void(Node&)>& visit) {
    for (const Handle<Node>& root : World::Current().Roots()) VisitActive(*root, visit);
}

// Goes up to the root first and applies the widgets on the way back down, so each one works on
// what its ancestors passed on. Disabled widgets add nothing.
Shading ShadingOf(const Node& node) {
    const Node* parent = node.ParentOrNull();
    Shading shading = parent ? ShadingOf(*parent) : Shading{.Clip = WholeScreen()};
    for (const Handle<Widget>& widget : node.GetComponents<Widget>()) {
        if (widget->IsEnabled()) widget->Shade(shading);
    }
    return shading;
}

// Empty when none of the widget shows.
std::optional<Vec2> MiddleOfVisiblePart(const Node& node) {
    const Canvas* canvas = Canvas::RootOf(node);
    const RectTransform* rect = FindOn<RectTransform>(node);
    if (!canvas || !canvas->IsEnabled() || !rect) return std::nullopt;
    const Shading shading = ShadingOf(node);
    // The middle of the visible part can differ from the widget's own: one that spans x = 900 to
    // 1100 on a screen 1000 wide shows up to 1000, so its point lies at 950.
    const Rect part = rect->ScreenRect().Intersection(shading.Clip.value_or(WholeScreen()));
    if (shading.Tint.a < FaintestVisibleAlpha || part.Width <= 0 || part.Height <= 0) return {};
    return part.Center();
}

// A label is reached through the control that it lies on.
bool TakesTouchFor(const Node& hit, const Node& node) {
    // A hit on something inside the node counts as the node's. A hit on an ancestor counts only if
    // the node has no Control itself, since otherwise the touch would go to a different control.
    return hit.IsWithin(node) || (node.IsWithin(hit) && !FindOn<Control>(node));
}

// Tries only one point, and gives a separate reason for being hidden, letting the pointer through
// and being covered.
Vec2 TouchPointOfWidget(const Node& node) {
    const std::optional<Vec2> point = MiddleOfVisiblePart(node);
    if (!point) throw StateError(node.Path() + " is not visible");
    const Handle<Node> hit = PointerSystem::Current().Raycast(*point);
    if (!hit) throw StateError(node.Path() + " does not take the pointer");
    if (!TakesTouchFor(*hit, node)) throw StateError(node.Path() + " is covered by " + hit->Path());
    return *point;
}

// Empty when a touch at the point reaches the node.
std::string WhyMissed(const Node& node, Vec2 point, const Camera& camera) {
    if (!WholeScreen().Contains(point)) return "is off the screen";
    // Widgets are asked before the physics, as they lie in front of the world: any widget at the
    // point takes the touch.
    if (const Handle<Node> widget = PointerSystem::Current().Raycast(point)) {
        return "is covered by " + widget->Path();
    }
    const std::optional<RaycastHit> hit = Physics::Raycast(camera.ScreenPointToRay(point));
    if (!hit) return "does not take the pointer";
    const Node& front = hit->Collider->GetNode();
    return front.IsWithin(node) ? "" : "is covered by " + front.Path();
}

// Its middle, then points around that: things in the world often stand partly behind others.
List<Vec3> AimsAt(const Bounds& box) {
    List<Vec3> aims = {box.Center};
    for (const Vec3 side : {Vec3::Up(), Vec3::Right(), Vec3::Forward()}) {
        // A third of the size stays inside the box, whose faces are half the size away: at a
        // height of 6 the aims lie 2 above and below the middle, and the faces 3. With the middle
        // that makes seven aims.
        aims.Add(box.Center + box.Size * side / 3);
        aims.Add(box.Center - box.Size * side / 3);
    }
    return aims;
}

Vec2 TouchPointInWorld(const Node& node) {
    const Handle<Camera> camera = Camera::Main();
    if (!camera) throw StateError("there is no camera");
    std::optional<std::string> firstReason;
    for (const Handle<BoxCollider>& collider : node.GetComponentsBelow<BoxCollider>()) {
        for (const Vec3 aim : AimsAt(collider->WorldBounds())) {
            const Vec2 point = camera->WorldToScreenPoint(aim).XY();
            const std::string reason = WhyMissed(node, point, *camera);
            if (reason.empty()) return point;
            // The first reason belongs to the middle of the first collider, and is the one
            // reported when every aim fails.
            if (!firstReason) firstReason = reason;
        }
    }
    throw StateError(node.Path() + " " + firstReason.value_or("has no collider"));
}

// The last name must be the node's own; the others must occur above it in the same order, with
// gaps allowed. For "Canvas/Close" and a node at Canvas/Shop/Close, Shop is passed over and Canvas
// brings wanted to -1, a match. A single name starts at -1 and needs no ancestor.
bool MatchesPath(const Node& node, const List<std::string>& names) {
    if (node.Name() != names.Last()) return false;
    int wanted = names.Count() - 2;
    for (const Node* above = node.ParentOrNull(); above && wanted >= 0;
         above = above->ParentOrNull()) {
        if (above->Name() == names[wanted]) --wanted;
    }
    return wanted < 0;
}

void NoteControl(Node& node, List<Sighting>& seen) {
    const Control* control = FindEnabledOn<Control>(node);
    const std::optional<Vec2> point = control ? MiddleOfVisiblePart(node) : std::nullopt;
    if (!point) return;
    const Handle<Node> hit = PointerSystem::Current().Raycast(*point);
    // The values follow the order of Sighting's fields. Disabled and covered controls are listed
    // with their flags set, and a control whose point hits nothing counts as covered.
    seen.Add({&node, TypeName(typeid(*control)), *point, "", !control->CanInteract(),
              !hit || !TakesTouchFor(*hit, node)});
}

void NoteText(Node& node, List<Sighting>& seen) {
    const Text* text = FindEnabledOn<Text>(node);
    // The text's own alpha is checked here in addition to the inherited tint.
    if (!text || text->Alpha() < FaintestVisibleAlpha || IsBlank(text->GetText())) return;
    if (const std::optional<Vec2> point = MiddleOfVisiblePart(node)) {
        seen.Add({&node, "Text", *point, Replace(text->PlainText(), "\n", " ")});
    }
}

} // namespace

std::string Sighting::ToString() const {
    // Point is in screen units, while the printed numbers are display pixels.
    const Vec2 pixel = Screen::ToDisplay(Point);
    std::string line =
        Format("{0} {1} ({2}, {3})", Kind, Where->Path(), RoundToInt(pixel.x), RoundToInt(pixel.y));
    if (!Words.empty()) line += " \"" + Words + "\"";
    if (IsDisabled) line += " disabled";
    if (IsCovered) line += " covered";
    return line;
}

List<Sighting> VisibleWidgets() {
    List<Sighting> seen;
    VisitActiveNodes([&](Node& node) {
        NoteControl(node, seen);
        NoteText(node, seen);
    });
    return seen;
}

Vec2 TouchPointOf(const std::string& path) {
    const List<std::string> names = Split(path, '/');
    List<const Node*> candidates;
    VisitActiveNodes([&](const Node& node) {
        if (MatchesPath(node, names)) candidates.Add(&node);
    });

    std::optional<std::string> firstProblem;
    // Several nodes may match, such as two that are both called "Close". A covered one does not
    // end the search, and only when all fail is the first one's problem thrown.
    for (const Node* node : candidates) {
        try {
            return Canvas::RootOf(*node) ? TouchPointOfWidget(*node) : TouchPointInWorld(*node);
        } catch (const StateError& problem) {
            if (!firstProblem) firstProblem = problem.what();
        }
    }
    throw StateError(firstProblem.value_or("there is no active node of that name"));
}

} // namespace Drive

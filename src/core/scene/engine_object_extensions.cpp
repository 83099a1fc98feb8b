/*
 * Switches nodes on and off, clears and stretches them, copies components and compares rectangles
 * on screen. The helpers that take a handle return quietly when it is empty, while those that take
 * a reference need a live object. The overlap test builds on the world rectangle computed just
 * before it.
 */
#include "core/scene/engine_object_extensions.h"

#include "engine/base/process.h"
#include "engine/widgets/rect_transform.h"

namespace Source {

void EngineObjectExtensions::SetActiveSafe(const Handle<Node>& go, bool active) {
    if (go && go->IsActiveSelf() != active) go->SetActive(active);
}

void EngineObjectExtensions::ToggleActiveSafe(const Handle<Node>& go, bool isActive) {
    // A node that is active itself under an inactive parent counts as inactive here, so asking for
    // true calls `SetActive` again, where `SetActiveSafe` would do nothing.
    if (go && go->IsActiveInHierarchy() != isActive) go->SetActive(isActive);
}

void EngineObjectExtensions::ReactivateSafe(const Handle<Node>& go) {
    if (!go) return;
    if (go->IsActiveInHierarchy()) go->SetActive(false);
    go->SetActive(true);
}

void EngineObjectExtensions::DestroyChildren(Node& transform,
                                             const List<Handle<Node>>& exceptions) {
    for (const Handle<Node>& child : transform.Children()) {
        if (!exceptions.Contains(child)) child->Destroy();
    }
}

void EngineObjectExtensions::StopCoroutines(const List<RoutineHandle>& routines) {
    for (const RoutineHandle& routine : routines) {
        if (routine) routine.Stop();
    }
}

void EngineObjectExtensions::StretchToParent(const Handle<RectTransform>& rectTransform) {
    if (!rectTransform) return;
    // The anchors tie the corners to those of the parent, and the zero offsets then leave no
    // margin.
    rectTransform->SetAnchors({0, 0}, {1, 1});
    rectTransform->SetOffsets({}, {});
}

Handle<Component> EngineObjectExtensions::CopyComponent(Node& destination,
                                                        const Component& original) {
    // `typeid` of a reference gives the runtime class, so a derived component is copied as what it
    // is. An unlisted class throws before the destination is touched.
    const ClassTable::Factory factory = Global<ClassTable>().Find(typeid(original));
    if (!factory) throw ArgumentError(TypeName(typeid(original)) + " is not a listed class");
    Component& copy = destination.AddComponent(factory);
    Codec<Component>::Copy(copy, original, Copier());
    return &copy;
}

Rect RectTransformExtensions::GetWorldRect(const RectTransform& rectTransform) {
    const std::array<Vec3, 4> corners = rectTransform.WorldCorners();
    // Corners 0 and 2 are opposite ones: (10, 20) and (110, 70) give a rectangle at (10, 20), 100
    // wide and 50 high.
    const Vec3 size = corners[2] - corners[0];
    return {corners[0].x, corners[0].y, size.x, size.y};
}

bool RectTransformExtensions::IsOverlapOther(const RectTransform& firstRect,
                                             const RectTransform& secondRect) {
    const Rect common = GetWorldRect(firstRect).Intersection(GetWorldRect(secondRect));
    return common.Width > 0 && common.Height > 0;
}

} // namespace Source

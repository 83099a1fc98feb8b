// Helpers for nodes and components that tolerate a missing object. `SetActiveSafe` is how every
// view shows and hides its parts.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Engine {
class RectTransform;
}

namespace Source {

inline namespace EngineObjectExtensions {

void SetActiveSafe(const Handle<Node>& go, bool active);
template <std::derived_from<Component> T>
void SetActiveSafe(const Handle<T>& component, bool active) {
    if (component) SetActiveSafe(&component->GetNode(), active);
}
// Compares with the inherited activity instead of the node's own.
void ToggleActiveSafe(const Handle<Node>& go, bool isActive);
// Makes the enable callbacks run again.
void ReactivateSafe(const Handle<Node>& go);

void DestroyChildren(Node& transform, const List<Handle<Node>>& exceptions = {});
void StopCoroutines(const List<RoutineHandle>& routines);
void StretchToParent(const Handle<RectTransform>& rectTransform);

// Adds a component of the same class, with the same described fields.
Handle<Component> CopyComponent(Node& destination, const Component& original);

} // namespace EngineObjectExtensions

namespace RectTransformExtensions {

Rect GetWorldRect(const RectTransform& rectTransform);
// Edges that only touch do not count.
bool IsOverlapOther(const RectTransform& firstRect, const RectTransform& secondRect);

} // namespace RectTransformExtensions

} // namespace Source

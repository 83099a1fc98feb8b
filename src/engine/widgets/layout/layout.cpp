/*
 * Collects the roots of the subtrees whose layout is out of date and lays each of them out. A mark
 * climbs from the changed node to the topmost one whose layout depends on it; a flush then walks
 * down from there, one axis over the whole subtree before the next. Sizes are asked for from
 * below, through `SizeOf` and the widgets' `Measure`, while slots are handed down by each group's
 * `Arrange`.
 */
#include "engine/widgets/layout/layout.h"

#include "engine/base/log.h"
#include "engine/base/process.h"
#include "engine/scene/frame_loop.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/layout/layout_element.h"
#include "engine/widgets/layout/layout_group.h"

namespace Engine::Layout {

namespace {

// One layout can resize another that is anchored to it. A chain longer than this goes on next
// frame.
constexpr int MaxPassesPerFlush = 16;

// Constructing it is what registers `Flush`, so `JoinFrameLoop` only has to ask for the global.
struct DirtyRoots : Object {
    DirtyRoots() {
        FrameLoop::Current().Layout.Add(this, [] { Flush(); });
    }

    List<Handle<Node>> Nodes;
};

bool HasFitter(const Node& node, Axis axis) {
    const SizeFitter* fitter = FindEnabledOn<SizeFitter>(node);
    return fitter && fitter->Fits(axis);
}

bool FitsItself(const Node& node, Axis axis) {
    const RectTransform* rect = FindOn<RectTransform>(node);
    return (rect && rect->FitsContent(axis)) || HasFitter(node, axis);
}

bool IsInGroup(const Node& node) {
    const Node* parent = node.ParentOrNull();
    return parent && FindEnabledOn<LayoutGroup>(*parent) && LayoutGroup::TakesPart(node);
}

// The node whose layout has to run when this one's size changes, or null.
Node* DependentOf(const Node& node) {
    Node* parent = node.ParentOrNull();
    return IsInGroup(node) || (parent && FindOn<ScrollView>(*parent)) ? parent : nullptr;
}

bool HasLayoutWork(const Node& node) {
    return FindEnabledOn<LayoutGroup>(node) || FindOn<ScrollView>(node) ||
           FitsItself(node, Axis::Horizontal) || FitsItself(node, Axis::Vertical);
}

// Takes the largest value of each field on its own: widgets that prefer 80 and 120 give 120. A
// widget without a measure counts as a default size.
LayoutSize ContentSizeOf(const Node& node, Axis axis) {
    LayoutSize largest;
    for (int i = 0; i < node.ComponentCount(); ++i) {
        const Widget* widget = AsWidget(node.ComponentAt(i));
        if (!widget || !widget->IsEnabled()) continue;
        const LayoutSize size = widget->Measure(axis).value_or(LayoutSize{});
        largest = {std::max(largest.Min, size.Min), std::max(largest.Preferred, size.Preferred),
                   std::max(largest.Flex, size.Flex)};
    }
    return largest;
}

void Arrange(Node& node, Axis axis) {
    // Inside a group the slot decides the size, so only a free node fits itself. This comes before
    // the group's turn, which divides up the size set here.
    if (!IsInGroup(node) && FitsItself(node, axis)) {
        RectTransform& rect = RectTransform::Of(node);
        rect.SetFittedSize(axis, SizeOf(rect, axis).Preferred);
    }
    if (LayoutGroup* group = FindEnabledOn<LayoutGroup>(node)) group->Arrange(axis);
    for (int i = 0; i < node.ChildCount(); ++i) {
        Node& child = node.Child(i);
        if (child.IsActiveSelf() && DependentOf(child)) Arrange(child, axis);
    }
}

} // namespace

void JoinFrameLoop() { Global<DirtyRoots>(); }

void MarkDirty(Node& node) {
    if (!node.IsActiveInHierarchy()) return;
    Node* root = &node;
    while (Node* dependent = DependentOf(*root)) root = dependent;
    // The topmost node covers those below it: a change in a row within a column records the column
    // alone.
    List<Handle<Node>>& dirty = Global<DirtyRoots>().Nodes;
    if (!dirty.Contains(root) && HasLayoutWork(*root)) dirty.Add(root);
}

void Flush() {
    for (Canvas* canvas : Canvas::AllInOrder()) canvas->Fit();

    List<Handle<Node>>& dirty = Global<DirtyRoots>().Nodes;
    for (int pass = 0; pass < MaxPassesPerFlush && !dirty.IsEmpty(); ++pass) {
        // The list is emptied before the work starts, so marks made while arranging go into a
        // fresh list for the next pass.
        for (const Handle<Node>& root : std::exchange(dirty, {})) {
            if (!root || !root->IsActiveInHierarchy()) continue;
            for (Axis axis : BothAxes) Guarded([&] { Arrange(*root, axis); });
        }
    }
}

LayoutSize SizeOf(const RectTransform& rect, Axis axis) {
    const Node& node = rect.GetNode();
    // A fitter overrides a given size. Otherwise a given 200 is both minimum and preferred size,
    // and the element's limits apply last in either case.
    const std::optional<float> own = HasFitter(node, axis) ? std::nullopt : rect.OwnSize(axis);
    const LayoutSize size = own ? LayoutSize{*own, *own} : ContentSizeOf(node, axis);
    const LayoutElement* element = FindEnabledOn<LayoutElement>(node);
    return element ? element->Constrain(axis, size) : size;
}

bool HasOwnSize(const RectTransform& rect, Axis axis) {
    const LayoutElement* element = FindEnabledOn<LayoutElement>(rect.GetNode());
    return rect.OwnSize(axis) || HasFitter(rect.GetNode(), axis) ||
           (element && element->PreferredSize(axis));
}

} // namespace Engine::Layout

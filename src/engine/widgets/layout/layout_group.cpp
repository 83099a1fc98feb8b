/*
 * Gives the groups their common ground: which children take part, how much room the padding
 * leaves, and where content starts for an alignment. Whatever changes one of these marks the
 * layout dirty.
 */
#include "engine/widgets/layout/layout_group.h"

#include "engine/widgets/layout/layout_element.h"

namespace Engine {

bool LayoutGroup::TakesPart(const Node& child) {
    const LayoutElement* element = FindEnabledOn<LayoutElement>(child);
    return !element || !element->IsIgnored();
}

List<RectTransform*> LayoutGroup::LaidOutChildren() const {
    List<RectTransform*> children;
    for (int i = 0; i < GetNode().ChildCount(); ++i) {
        Node& child = GetNode().Child(i);
        if (child.IsActiveSelf() && TakesPart(child)) children.Add(&RectTransform::Of(child));
    }
    return children;
}

void LayoutGroup::SetPadding(Insets padding) {
    _padding = padding;
    GetRect().MarkLayoutDirty();
}

void LayoutGroup::SetAlignment(Anchor alignment) {
    _alignment = alignment;
    GetRect().MarkLayoutDirty();
}

void LayoutGroup::Describe(Fields& fields) {
    fields("Padding", _padding);
    fields("Align", _alignment);
}

float LayoutGroup::InnerSize(Axis axis) const {
    // Padding wider than the rectangle leaves 0, not a negative size.
    return std::max(0.0f, Along(GetRect().Size(), axis) - _padding.Total(axis));
}

float LayoutGroup::AlignedOffset(Axis axis, float size) const {
    const Vec2 point = AreaOf(_alignment).Center();
    // Anchors count upwards but offsets count from the top, hence the flip. With 100 inside, a
    // size of 40, a leading padding of 10 and a centred alignment, the offset is 10 + 60 * 0.5 =
    // 40.
    const float share = axis == Axis::Horizontal ? point.x : 1 - point.y;
    return _padding.Leading(axis) + (InnerSize(axis) - size) * share;
}

void LayoutGroup::OnEnable() { GetRect().MarkLayoutDirty(); }

void LayoutGroup::OnChildrenChanged() { GetRect().MarkLayoutDirty(); }

} // namespace Engine

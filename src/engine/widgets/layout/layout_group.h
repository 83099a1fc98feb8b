// The base of the widgets that place their children. Widths are settled first, then heights.
#pragma once

#include "engine/widgets/widget.h"

namespace Engine {

class LayoutGroup : public Widget {
public:
    // False for a node that its `LayoutElement` keeps out of layouts.
    static bool TakesPart(const Node& child);

    // Places the children along one axis, with `RectTransform::SetSlot`.
    virtual void Arrange(Axis axis) = 0;
    // The active children that take part in layout, in sibling order.
    List<RectTransform*> LaidOutChildren() const;

    const Insets& Padding() const { return _padding; }
    void SetPadding(Insets padding);
    void SetAlignment(Anchor alignment);

    void Describe(Fields& fields) override;

protected:
    explicit LayoutGroup(Anchor alignment = Anchor::Top) : _alignment(alignment) {}

    float InnerSize(Axis axis) const;
    // Where something of that size starts, from the left or top edge.
    float AlignedOffset(Axis axis, float size) const;

    void OnEnable() override;
    void OnChildrenChanged() override;

private:
    Insets _padding;
    Anchor _alignment;
};

} // namespace Engine

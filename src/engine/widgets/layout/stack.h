// Rows and columns. Along the line a child gets its preferred size, or with a `Flex` its share of
// what is left; across the line it is stretched unless it has a size of its own.
#pragma once

#include "engine/widgets/layout/layout_group.h"

namespace Engine {

class StackLayout : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);

    std::optional<LayoutSize> Measure(Axis axis) const override;
    void Arrange(Axis axis) override;
    void Describe(Fields& fields) override;

protected:
    StackLayout(Axis direction, Anchor alignment) : LayoutGroup(alignment), _direction(direction) {}

private:
    void ArrangeAlong();
    void ArrangeAcross(Axis axis);
    float TotalSpacing(int count) const;

    Axis _direction;
    float _spacing = 0;
    bool _expands = false;
    // With `_expands`: a child whose content needs more than an equal share takes what it needs.
    bool _fitsContent = false;
    bool _stretches = true;
    bool _isReversed = false;
};

class Row : public StackLayout {
public:
    Row() : StackLayout(Axis::Horizontal, Anchor::Center) {}
};

class Column : public StackLayout {
public:
    Column() : StackLayout(Axis::Vertical, Anchor::Top) {}
};

} // namespace Engine

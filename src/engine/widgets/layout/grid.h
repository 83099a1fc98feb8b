// Places its children in equal cells, row by row.
#pragma once

#include "engine/widgets/layout/layout_group.h"

namespace Engine {

class Grid : public LayoutGroup {
public:
    // A cell width of 0 shares the grid's width among the columns; a height of 0 makes squares.
    Vec2 CellSize() const;
    void SetCellSize(Vec2 size);
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing);
    // With 0 columns set, as many as fit.
    int ColumnCount() const;
    void SetColumnCount(int count);

    std::optional<LayoutSize> Measure(Axis axis) const override;
    void Arrange(Axis axis) override;
    void Describe(Fields& fields) override;

private:
    int CellsAlong(Axis axis, int childCount) const;
    float Extent(Axis axis, int cells) const;

    Vec2 _cell;
    Vec2 _spacing;
    int _columns = 0;
    bool _alignsLastRow = false;
};

} // namespace Engine

/*
 * Lays children out row by row in cells of one size. A cell width of zero or less is worked out
 * from the column count, and a column count of zero or less from the cell width. `Measure` and
 * `Arrange` share the same helpers, so the size asked for matches the places given.
 */
#include "engine/widgets/layout/grid.h"

namespace Engine {

Vec2 Grid::CellSize() const {
    Vec2 cell = _cell;
    if (cell.x <= 0) {
        const float columns = static_cast<float>(std::max(_columns, 1));
        // Three columns in an inner width of 320 with spacing 10 give (320 + 10) / 3 - 10 = 100.
        cell.x = std::max(0.0f, (InnerSize(Axis::Horizontal) + _spacing.x) / columns - _spacing.x);
    }
    if (cell.y <= 0) cell.y = cell.x;
    return cell;
}

void Grid::SetCellSize(Vec2 size) {
    _cell = size;
    GetRect().MarkLayoutDirty();
}

void Grid::SetSpacing(Vec2 spacing) {
    _spacing = spacing;
    GetRect().MarkLayoutDirty();
}

int Grid::ColumnCount() const {
    // Keeps a row that fits exactly from losing a column to rounding.
    constexpr float tolerance = 0.01f;
    if (_columns > 0 || _cell.x <= 0) return std::max(_columns, 1);
    return std::max(1, FloorToInt((InnerSize(Axis::Horizontal) + _spacing.x + tolerance) /
                                  (_cell.x + _spacing.x)));
}

void Grid::SetColumnCount(int count) {
    _columns = count;
    GetRect().MarkLayoutDirty();
}

std::optional<LayoutSize> Grid::Measure(Axis axis) const {
    // The cell width comes from the grid's own width here, so it cannot also determine that width.
    if (axis == Axis::Horizontal && _cell.x <= 0) return std::nullopt;
    const int count = LaidOutChildren().Count();
    const auto sizeOf = [&](int cells) { return Extent(axis, cells) + Padding().Total(axis); };
    // Without fixed columns the width ranges from one cell to all children in a single row.
    if (axis == Axis::Horizontal && _columns <= 0)
        return LayoutSize{sizeOf(std::min(count, 1)), sizeOf(count)};
    const float size = sizeOf(CellsAlong(axis, count));
    return LayoutSize{size, size};
}

void Grid::Arrange(Axis axis) {
    const List<RectTransform*> children = LaidOutChildren();
    const int columns = ColumnCount();
    const float cell = Along(CellSize(), axis);
    for (int i = 0; i < children.Count(); ++i) {
        const int row = i / columns;
        int cells = CellsAlong(axis, children.Count());
        // With 5 children in 3 columns, the second row counts 2 cells and is aligned by itself.
        if (axis == Axis::Horizontal && _alignsLastRow)
            cells = std::min(cells, children.Count() - row * columns);
        const float place = static_cast<float>(axis == Axis::Horizontal ? i % columns : row);
        const float start = AlignedOffset(axis, Extent(axis, cells));
        children[i]->SetSlot(axis, start + place * (cell + Along(_spacing, axis)), cell);
    }
}

void Grid::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("Cell", _cell);
    fields("Spacing", _spacing);
    fields("Columns", _columns);
    fields("AlignLastRow", _alignsLastRow);
}

int Grid::CellsAlong(Axis axis, int childCount) const {
    const int columns = ColumnCount();
    // Rounds up, so 7 children in 3 columns take 3 rows.
    return axis == Axis::Horizontal ? columns : childCount / columns + (childCount % columns > 0);
}

float Grid::Extent(Axis axis, int cells) const {
    const float spacing = Along(_spacing, axis);
    // There is one gap fewer than cells; no cells give 0 rather than a negative gap.
    return cells > 0 ? static_cast<float>(cells) * (Along(CellSize(), axis) + spacing) - spacing
                     : 0;
}

} // namespace Engine

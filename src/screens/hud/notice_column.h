// A column of pooled lines, each of which goes away by itself.
#pragma once

#include "core/pools/expandable_pool.h"
#include "screens/widgets/info_line_widget.h"

namespace Source {

class NoticeColumn : public Object {
public:
    using Line = Handle<InfoLineWidget>;

    explicit NoticeColumn(Handle<Node> root) : _pool(std::move(root)) {}

    // A closed line at the end of the column, to be filled and then shown.
    Line Take(const Line& original);
    void Show(const Line& line, float seconds);
    // The lines of that template that are taken.
    int CountOf(const Line& original) const { return _pool.GetSpawnedCount(original); }
    void Clear();

private:
    void Release(const Line& line);

    ExpandablePool _pool;
    Map<Line, RoutineHandle> _closings;
};

} // namespace Source

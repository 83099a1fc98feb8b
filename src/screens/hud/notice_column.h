// A column of pooled lines, each of which goes away by itself.
#pragma once

#include "core/pools/expandable_pool.h"
#include "screens/widgets/info_line_widget.h"

#include <functional>
#include <string>

namespace Source {

class NoticeColumn : public Object {
public:
    using Line = Handle<InfoLineWidget>;

    // Writes a line's text in the language of the moment.
    using Writer = std::function<std::string()>;

    explicit NoticeColumn(Handle<Node> root);

    // A closed line at the end of the column, to be filled and then shown.
    Line Take(const Line& original);
    void Show(const Line& line, float seconds);
    // The same, with a text that is written again when the player switches the language.
    void Show(const Line& line, float seconds, Writer write);
    // The lines of that template that are taken.
    int CountOf(const Line& original) const { return _pool.GetSpawnedCount(original); }
    void Clear();

private:
    void Release(const Line& line);
    void WriteAgain();

    ExpandablePool _pool;
    Map<Line, RoutineHandle> _closings;
    Map<Line, Writer> _writers;
};

} // namespace Source

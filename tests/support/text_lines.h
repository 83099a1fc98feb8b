// Where a label's typesetting put a part of its text.
#pragma once

#include <string_view>

namespace Engine {
class Text;
}

namespace Testing {

// How many lines the first occurrence of `part` takes in the label as it is laid out; 0 when the
// label does not show it.
int LinesTakenBy(const Engine::Text& label, std::string_view part);

} // namespace Testing

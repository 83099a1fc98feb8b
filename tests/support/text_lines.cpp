/*
 * Looks a text up among a label's characters and counts the different heights at which the
 * typesetting placed them.
 */
#include "support/text_lines.h"

#include "engine/base/list.h"
#include "engine/base/text.h"
#include "engine/widgets/text.h"

namespace Testing {

using namespace Engine;

int LinesTakenBy(const Text& label, std::string_view part) {
    // One element a character, so that a position in this string can be compared with a placed
    // character's `Index`.
    std::u32string shown;
    for (const RichText::Character& each : label.Content().Characters) shown += each.Code;
    const std::u32string wanted = ToUtf32(part);
    const std::size_t start = shown.find(wanted);
    if (wanted.empty() || start == std::u32string::npos) return 0;
    List<float> lines;
    // Characters 5 to 7 at the heights 0, 0 and 20 take 2 lines.
    for (const PlacedCharacter& placed : label.Block().Characters) {
        const auto index = static_cast<std::size_t>(placed.Index);
        if (index >= start && index < start + wanted.size() && !lines.Contains(placed.Position.y))
            lines.Add(placed.Position.y);
    }
    return lines.Count();
}

} // namespace Testing

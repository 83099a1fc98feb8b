// Durations as the player reads them.
#pragma once

#include "core/prelude.h"
#include "ui/model/sheets.h"

#include <optional>

namespace Corvane::Utils::TimeSpanUtils {

// "1d 02:03:04", "2h:03m:04s" or "03m:04s".
std::string TimeSpanToString(TimeSpan time);
// The two largest units: "1d 02h", "2h 03m", "03m 04s" or "04s".
std::string TimeSpanToHhMm(TimeSpan time);
std::string TimeSpanToHhMmLocalized(TimeSpan time);
// Hours and minutes, kept on one line. Under a minute it is empty or, with `showZeroMinutes`,
// "less than one".
std::string TimeSpanToShortFormatLocalized(TimeSpan time, bool showZeroMinutes = false);
// The same, but the hours and the minutes may take a line each, for a tile too narrow for both.
std::string TimeSpanToShortFormatOverTwoLines(TimeSpan time);

// What a countdown's text was last made of. `TimeSpanToHhMmLocalized` depends on the whole seconds
// left and the language alone, so a countdown that ticks in every frame makes its text again only
// when one of them changed, rather than looking up and writing the same words each frame.
class CountdownText {
public:
    // Whether the text for `left` would differ from the one made last, which it then counts as
    // made; true the first time.
    bool Changes(TimeSpan left);
    // The next `Changes` is true, as for a countdown given another end.
    void Forget() { _madeOf.reset(); }

private:
    struct MadeOf {
        std::int64_t Seconds;
        Localization::LanguageCode Language;
        bool operator==(const MadeOf&) const = default;
    };
    std::optional<MadeOf> _madeOf;
};

} // namespace Corvane::Utils::TimeSpanUtils

namespace Source {
namespace TimeSpanUtils = Corvane::Utils::TimeSpanUtils;
}

// Durations as the player reads them.
#pragma once

#include "core/prelude.h"

namespace Corvane::Utils::TimeSpanUtils {

// "1d 02:03:04", "2h:03m:04s" or "03m:04s".
std::string TimeSpanToString(TimeSpan time);
// The two largest units: "1d 02h", "2h 03m", "03m 04s" or "04s".
std::string TimeSpanToHhMm(TimeSpan time);
std::string TimeSpanToHhMmLocalized(TimeSpan time);
// Hours and minutes. Under a minute it is empty or, with `showZeroMinutes`, "less than one".
std::string TimeSpanToShortFormatLocalized(TimeSpan time, bool showZeroMinutes = false);

} // namespace Corvane::Utils::TimeSpanUtils

namespace Source {
namespace TimeSpanUtils = Corvane::Utils::TimeSpanUtils;
}

// How the screens write a building's numbers.
#pragma once

#include "core/prelude.h"

namespace Source::UIFormattingUtil {

// A positive fraction is snapped to tenths and shown with two decimals: 3.14 gives "3.10".
// Anything else is cut to a whole number.
std::string FormatStatValue(float statValue);

} // namespace Source::UIFormattingUtil

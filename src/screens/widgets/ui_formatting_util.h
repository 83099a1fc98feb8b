// How the screens write a building's numbers.
#pragma once

#include "core/prelude.h"

namespace Source::UIFormattingUtil {

// A positive fraction is snapped to tenths and shown with two decimals: 3.14 gives "3.10".
// Anything else is cut to a whole number.
std::string FormatStatValue(float statValue);

// A sum paid out, or a day that loses money, with the minus sign of print rather than a hyphen:
// "−90".
std::string WithMinusSign(std::string number);

// "1,234.50".
std::string FormatWithCents(float amount);

// "08:00 AM".
std::string FormatTimeOfDay(TimeSpan time);

// A building with nothing to upgrade has no progress at all, which is shown as none.
float DisplayedProgress(float progress);

// "42%", cut rather than rounded, so that 100% means complete.
std::string FormatProgress(float progress);

} // namespace Source::UIFormattingUtil

// How the screens write a building's numbers.
#pragma once

#include "core/prelude.h"

namespace Source::UIFormattingUtil {

// A positive fraction is snapped to tenths and shown with two decimals: 3.14 gives "3.10".
// Anything else is cut to a whole number. Thousands are grouped, and the marks are those of the
// device's language, as in its shortened numbers: "2,331.90" in English, "2.331,90" in Spanish.
std::string FormatStatValue(float statValue);
// The same value with the per cent sign, on the side and with the space of the device's culture.
std::string FormatStatPercent(float statValue);

// A sum paid out, or a day that loses money, with the minus sign of print rather than a hyphen:
// "−90".
std::string WithMinusSign(std::string number);

// "1,234.50", with the device language's marks.
std::string FormatWithCents(float amount);

// "08:00 AM".
std::string FormatTimeOfDay(TimeSpan time);

// A building with nothing to upgrade has no progress at all, which is shown as none.
float DisplayedProgress(float progress);

// "42%", cut rather than rounded, so that 100% means complete; "42 %" in German, as the device's
// language writes a percentage.
std::string FormatProgress(float progress);

} // namespace Source::UIFormattingUtil

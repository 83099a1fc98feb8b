// Shortens long numbers for the screen: 12345 shows as "12.345K". The first six characters are
// kept, cut rather than rounded, and the decimal separator follows the device's language.
#pragma once

#include "core/prelude.h"

namespace Source::BigNumbersUtils {

// Rounds to a whole number first.
std::string GetNumberWithLiteralAppendix(float value);
std::string GetNumberWithLiteralAppendix(int value);
std::string GetNumberWithLiteralAppendix(std::int64_t value);

// Throws a FormatError when a long text does not start with a whole number.
std::string GetConvertedNumberString(const std::string& numberString);

} // namespace Source::BigNumbersUtils

// The texts in which analytics receivers expect numbers.
#pragma once

#include <string>

namespace Source::AnalyticsFormats {

// At most seven significant digits, or fifteen for a double: "1234.5", "1.234568E+07", "1E-05".
std::string Amount(float value);
std::string Amount(double value);
// The same, with the decimal separator of the device's language.
std::string DeviceAmount(float value);
// Three decimals, and commas between thousands: "1,234.500".
std::string Progress(float value);

} // namespace Source::AnalyticsFormats

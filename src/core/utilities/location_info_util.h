// A location's balance data, kept by location id, and the id of the location that follows it.
#pragma once

#include "core/prelude.h"

namespace Source {
class LocationEconomy;
struct LocationInfo;
} // namespace Source

namespace Source::LocationInfoUtil {

// Empty while the location's balance data is not installed; a later call tries again.
Shared<LocationEconomy> GetLocationEconomy(const LocationInfo& info);
// Empty also when the data is of another class.
template <class T> Shared<T> GetLocationEconomy(const LocationInfo& info) {
    return GetLocationEconomy(info).template As<T>();
}
void ResetCache();

// "loc09" gives "loc10". Throws a FormatError unless the id ends in its only number.
std::string GetNextLocationId(const std::string& locationId);

} // namespace Source::LocationInfoUtil

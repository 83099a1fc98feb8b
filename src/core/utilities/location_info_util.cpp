/*
 * Looks up a location's balance data through a process-wide map keyed by location id, and works
 * out the next location's id from the digits of the current one. The content service is asked
 * about the location before the map is consulted, so a kept entry is not returned while that check
 * fails. An empty result is never stored.
 */
#include "core/utilities/location_info_util.h"

#include "content/content_manager_service.h"
#include "presentation/model/location_info.h"
#include "state/model/balance/location_economy.h"

namespace Source::LocationInfoUtil {

namespace {

struct EconomyCache {
    Map<std::string, Shared<LocationEconomy>> ByLocationId;
};

} // namespace

Shared<LocationEconomy> GetLocationEconomy(const LocationInfo& info) {
    const auto& content = Get::Service<CDN::ContentManagerService>();
    if (!content->CheckLocationContentIsLoad(info.Id, true)) return nullptr;
    Shared<LocationEconomy> economy = Global<EconomyCache>().ByLocationId.GetOr(info.Id);
    if (!economy) economy = content->GetEconomy<LocationEconomy>(info.Id);
    if (economy) Global<EconomyCache>().ByLocationId.Set(info.Id, economy);
    return economy;
}

void ResetCache() { Global<EconomyCache>().ByLocationId.Clear(); }

// With "loc09" the prefix is "loc" and the digits are "09": 9 + 1 is padded back to two places,
// which keeps leading zeros. The sum is made in 64 bits, so the largest int does not overflow.
std::string GetNextLocationId(const std::string& locationId) {
    const std::string prefix = locationId.substr(0, locationId.find_first_of("0123456789"));
    const std::string digits = locationId.substr(prefix.size());
    const std::optional<int> number = ParseInt(digits);
    if (!number) throw FormatError("The location id does not end in a number: " + locationId);
    return prefix + ToPadded(std::int64_t{*number} + 1, static_cast<int>(digits.size()));
}

} // namespace Source::LocationInfoUtil

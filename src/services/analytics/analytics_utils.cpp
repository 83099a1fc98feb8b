/*
 * Reads player progress, statistics, installation data and the locations cache on behalf of the
 * code that builds analytics events. The constructor fetches the service handles, and each
 * accessor goes through them at the time of the call, so an answer reflects the state of that
 * moment. The accessors that return references dereference without a check, so progress,
 * statistics and installation data must be there before they are used.
 */
#include "services/analytics/analytics_utils.h"

#include "features/bonuses/ads_bonus_service.h"
#include "presentation/model/location_info.h"
#include "state/model/save/installation_data_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_surfing_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "state/wallet/currency_system.h"
#include "world/locations/locations_cache_system.h"

namespace Source {

AnalyticsUtils::AnalyticsUtils()
    : ProgressSurfing(Get::Service<ProgressSurfingService>()),
      GameStatisticService(Get::Service<Data::GameStatisticService>()),
      InstallationDataStorage(Get::Service<Data::InstallationDataStorageService>()),
      CurrencySystem(Get::Service<Source::CurrencySystem>()),
      LocationsCacheSystem(Get::Service<Source::LocationsCacheSystem>()),
      AdsBonusService(Get::Service<Source::AdsBonusService>()) {}

PlayerProgressData& AnalyticsUtils::Progress() const { return *ProgressSurfing->Progress(); }

GeneralStatistic& AnalyticsUtils::Statistic() const {
    return *GameStatisticService->GetGeneralStatistic();
}

InstallationDataModel& AnalyticsUtils::Installation() const {
    return *InstallationDataStorage->Model();
}

bool AnalyticsUtils::HasNoAds() const {
    return Installation().Managers.Contains(ManagerOfferType::AdsOff);
}

// A location that the cache does not know counts as Regular, so callers get a usable type in
// either case.
LocationType AnalyticsUtils::TypeOf(const std::string& locationId) const {
    const Shared<LocationInfo> info = LocationsCacheSystem->GetData(locationId);
    return info ? info->LocationType : LocationType::Regular;
}

// The optional keeps a missing record apart from a saved balance of 0.
std::optional<float> AnalyticsUtils::SavedSoftCurrency() const {
    const Shared<LocationModel> location =
        Progress().Locations.GetOr(Progress().ActiveLocation.value_or(""));
    return location ? std::optional(location->SoftCurrency) : std::nullopt;
}

// The stamp holds Unix seconds, and the result drops the unfinished day: a stamp 47 hours old
// gives 1, one 23 hours old gives 0. Check that the key is present first, as UpdateUserProperty
// does for purchases.
int AnalyticsUtils::DaysSince(const std::string& timestampKey) const {
    const std::int64_t seconds = Progress().ActionEventUnixTime.At(timestampKey);
    const DateTime then = DateTime::UnixEpoch().AddSeconds(static_cast<double>(seconds));
    return (DateTime::UtcNow() - then).Days();
}

} // namespace Source

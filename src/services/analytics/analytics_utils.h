// The state of the game as the builders of analytics events read it.
#pragma once

#include "core/prelude.h"
#include "world/model/location_type.h"

namespace Data {
class GameStatisticService;
class InstallationDataStorageService;
} // namespace Data

namespace Source {

class CurrencySystem;
class LocationsCacheSystem;
class ProgressSurfingService;
struct GeneralStatistic;
struct InstallationDataModel;
struct PlayerProgressData;
namespace AdsConsecutiveBonus {
class AdsBonusService;
}

class AnalyticsUtils {
public:
    AnalyticsUtils();

    PlayerProgressData& Progress() const;
    GeneralStatistic& Statistic() const;
    InstallationDataModel& Installation() const;

    bool HasNoAds() const;
    LocationType TypeOf(const std::string& locationId) const;
    // Empty when the save has no record of the active location.
    std::optional<float> SavedSoftCurrency() const;
    // Whole days since one of the save's timestamps, which must exist.
    int DaysSince(const std::string& timestampKey) const;

    Handle<ProgressSurfingService> ProgressSurfing;
    Handle<Data::GameStatisticService> GameStatisticService;
    Handle<Data::InstallationDataStorageService> InstallationDataStorage;
    Handle<Source::CurrencySystem> CurrencySystem;
    Handle<Source::LocationsCacheSystem> LocationsCacheSystem;
    Handle<AdsConsecutiveBonus::AdsBonusService> AdsBonusService;
};

} // namespace Source

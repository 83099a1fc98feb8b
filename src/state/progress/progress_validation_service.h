// Keeps the save complete, and brings one that an older version wrote up to date. A migration is
// named after the version that needed it, and runs only when the save last ran before that.
#pragma once

#include "core/services/service.h"
#include "state/model/events/progress_events.h"

namespace Data {
class GameStatisticService;
}

namespace Source {

class LocationEconomy;
class LocationsCacheSystem;
class MergeModel;
struct LocationInfo;
struct LocationModel;

class ProgressValidationService : public Service {
public:
    void Init() override;

    // Repairs what a save of any version may lack. For every record that enters the game.
    void Validate(PlayerProgressData& progressData) const;
    // Brings the gems, every inn's coins and the piggy banks' coins into what the wallet, the
    // backend and a bank's pay-out can hold: none below 0, none beyond the largest balance, and a
    // value that is no number at all becomes 0.
    static void BoundBalances(PlayerProgressData& progressData);
    static constexpr float MaxHardCurrency = 2'000'000'000;

    // Before the progress is published. Only then does the save take on the running version, so
    // that a start which is cut short leaves the migrations to the next one.
    void ValidateGameStartRoutine(PlayerProgressData& progress) const;

    // For the location that is being loaded, in this order. Version 1.4.0 only added a table, which
    // reads as empty from an older file.
    void ValidateLocationModel_040(LocationModel& model, const LocationEconomy& economy);
    void ValidateLocationModel_060(LocationModel& model, const LocationInfo& locationInfo) const;
    void ValidateLocationModel_070(LocationModel& model, const LocationEconomy& economy) const;

    void Validate_1_5_0(PlayerProgressData& progressData) const;
    // A board from before "1.3.3" that completed order 17 is owed a level 4 materials spawner,
    // unless one above level 3 is on it already.
    void ValidateMerge_1_3_3(MergeModel& model) const;

private:
    // Empty when the previous version is unknown.
    std::optional<int> ComparePreviousVersion(const std::string& version) const;
    bool IsOlderThan(const std::string& version) const;
    void MigrateQuestBooks(PlayerProgressData& progress) const;
    void AddRefund(int amount, std::string textKey);
    void PublishPendingRefund();

    Handle<Data::GameStatisticService> _gameStatisticService;
    Handle<LocationsCacheSystem> _locationsCacheSystem;
    // Held until the location has loaded.
    std::optional<EventRefundCurrency> _eventRefundCurrency;
};

} // namespace Source

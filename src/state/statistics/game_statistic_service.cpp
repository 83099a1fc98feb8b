/*
 * Keeps one statistics record in memory and writes it to disk through a request flag. `PreInit`
 * loads or creates the record, `Init` checks its clock fields, and `Update` then keeps refreshing
 * them. `Save` only raises the flag; the one-second routine, a pause or a quit turns it into a
 * write through `WritePending`. The clock check has to see the stored values, so it must run
 * before `Update` overwrites them.
 */
#include "state/statistics/game_statistic_service.h"

#include "core/time/network_time_helper.h"
#include "engine/async/waits.h"
#include "engine/base/random.h"
#include "presentation/model/location_info.h"
#include "quests/model/tutorial_events.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/model/events/income_events.h"
#include "state/progress/progress_storage_service.h"
#include "state/serialization/save_file.h"
#include "ui/calendar/date_time_utils.h"
#include "world/locations/locations_cache_system.h"

namespace Data {
namespace {

// Opened without a write counter, so the file is kept once, with no copy beside it.
SaveFile<GeneralStatistic> StatisticsFile() {
    return SaveFile<GeneralStatistic>(GameStatisticService::FileName);
}

} // namespace

void GameStatisticService::PreInit(EventVariable<int>&) {
    _sessionStatistic = Make<SessionStatistic>();
    Shared<GeneralStatistic> data = StatisticsFile().Load();
    if (!data) {
        data = Make<GeneralStatistic>();
        data->IsUseCloudSave = true;
    }
    Hold(data);
}

void GameStatisticService::Init() {
    CheckClockFields();
    Subscribe<EventOfflineIncome>(&GameStatisticService::Save);
    Subscribe(&GameStatisticService::OnTutorialModuleChanged);
}

void GameStatisticService::OnStart() { StartCoroutine(PeriodicSavingRoutine()); }

void GameStatisticService::Update(float, float) {
    if (!_generalStatistic) return;
    _generalStatistic->EnvironmentTicks = NetworkTimeHelper::GetNativeTimeSecond();
    _generalStatistic->CurrentUnixTime = DateTimeUtils::GetCurrentUnixTime();
    if (NetworkTimeHelper::IsHaveNotCheatedTime()) {
        _generalStatistic->CurrentNetworkTime =
            DateTimeUtils::TotalSeconds(NetworkTimeHelper::GetTime());
    }
}

void GameStatisticService::OnApplicationPause(bool isPaused) {
    if (isPaused) WritePending();
}

void GameStatisticService::OnApplicationQuit() { WritePending(); }

void GameStatisticService::SaveProgress() {
    _mandatorySave = MostSecondsBetweenSaves;
    _generalStatistic->SessionEvent =
        Make<SessionEvent>(SessionEvent{.EventTime = DateTime::UtcNow()});
    StatisticsFile().Save(_generalStatistic);
}

void GameStatisticService::Load(Shared<GeneralStatistic> data) {
    Hold(std::move(data));
    CheckClockFields();
}

void GameStatisticService::IncreaseRewardedVideoCounter() {
    Get::Service<AnalyticsService>()->Events->SendRVCounter(
        ++_generalStatistic->RewardedVideoCounter);
    Save();
}

void GameStatisticService::IncreaseAdRevenue(double revenue) {
    _generalStatistic->AdRevenue += revenue;
    Save();
}

void GameStatisticService::Hold(Shared<GeneralStatistic> data) {
    // A new id lives in memory until the next write. `data` must not be null.
    if (data->DeviceID.empty()) data->DeviceID = Random::NewGuid();
    _generalStatistic = std::move(data);
}

void GameStatisticService::CheckClockFields() {
    GeneralStatistic& data = *_generalStatistic;
    const std::string version =
        Get::Service<ProgressStorageService>()->ProgressData()->LastAppVersion.value_or("");
    if (!version.empty() && Utils::CompareVersion(version, "0.50") < 0) data.IsUseCloudSave = true;

    // Zero stands for no known network time: there is nothing to compare then, and a failed check
    // goes back to it.
    if (data.CurrentNetworkTime == 0) return;
    if (!NetworkTimeHelper::CheckIsSystemHaveValidTime(data.CurrentUnixTime, data.EnvironmentTicks,
                                                       data.CurrentNetworkTime)) {
        data.CurrentNetworkTime = 0;
    }
}

void GameStatisticService::OnTutorialModuleChanged(const EventTutorialModuleChanged& e) {
    const auto& locations = Get::Service<LocationsCacheSystem>()->CachedLocations();
    // `First` needs an entry, and an empty id must not match a location whose start module is
    // empty too.
    if (locations.IsEmpty() || e.CurrentModuleId.empty()) return;
    if (e.CurrentModuleId == locations.First()->StartTutorialModuleId)
        _sessionStatistic->IsNewUser = true;
}

Routine GameStatisticService::PeriodicSavingRoutine() {
    while (true) {
        co_await RealSeconds(1);
        --_mandatorySave;
        // The first pass comes after 3 seconds, later ones every second. A write puts
        // `_mandatorySave` back to 10, so without requests the next one is forced 10 seconds
        // later. `Save` stands before `WritePending` so that the forced write happens in the same
        // pass.
        if (--_secondToNextSave > 0) continue;
        _secondToNextSave = 1;
        if (_mandatorySave < 1) Save();
        WritePending();
    }
}

void GameStatisticService::WritePending() {
    // The flag is cleared before the write, so a request made during it is kept for the next pass.
    if (std::exchange(_needIntervalSave, false)) SaveProgress();
}

} // namespace Data

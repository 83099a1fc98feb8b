/*
 * Deals with two separate questions about versions. Init starts a routine that waits for the
 * progress save and then copies the version noted there into the session statistics. CheckVersion
 * compares the running version with two entries of the game configs, and shows the new-version
 * window for one that asks for more. PreInit has to fetch both services first, as both paths read
 * them.
 */
#include "services/prompts/app_version_service.h"

#include "core/storage/utils.h"
#include "core/text/string_utils.h"
#include "engine/async/waits.h"
#include "engine/platform/application.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/model/statistics/session_statistic.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/windows/popup_manager.h"
#include "world/model/game_config.h"

namespace Source {

Routine ShowNewVersionWindow(NewVersionArgs args) {
    PopupManager::Instance()->ShowPopup(PopupType::NewVersionWindow, std::move(args));
    co_await Until(
        [] { return !PopupManager::Instance()->IsPopupShowed(PopupType::NewVersionWindow); });
}

void AppVersionService::PreInit(EventVariable<int>&) {
    _storage = Get::Service<ProgressStorageService>();
    _statistics = Get::Service<Data::GameStatisticService>();
}

void AppVersionService::Init() { Run(this, CheckAppVersion()); }

// The save may arrive later than Init, so this looks for it once a frame before it reads anything
// from it.
Routine AppVersionService::CheckAppVersion() {
    while (!_storage || !_storage->ProgressData()) co_await NextFrame();

    // The save gets the running version only after its migrations have run, so that quitting
    // before then does not skip them.
    _statistics->GetSessionStatistic()->LastAppVersion =
        _storage->ProgressData()->LastAppVersion.value_or("");
    if (Outside<Application>().Version.empty())
        Log::Info(
            StringUtils::AddColorTag("ProgressData.LastAppVersion is null or empty!", "FF0000"));
}

Routine AppVersionService::CheckVersion() {
    // One gate at a time: the second entry is looked up only after the hard window is gone.
    co_await Gate(GameConfigKeys::BlockVersion, true);
    co_await Gate(GameConfigKeys::MinVersion, false);
}

Routine AppVersionService::Gate(std::string configKey, bool isHard) {
    const std::string* wanted = _statistics->GetGeneralStatistic()->GameConfigs.Find(configKey);
    // A missing entry sets no gate, and a version equal to the wanted one compares as 0 and
    // passes.
    if (!wanted || Utils::CompareVersion(Outside<Application>().Version, *wanted) >= 0) co_return;
    co_await ShowNewVersionWindow({.Version = *wanted, .IsHard = isHard});
}

} // namespace Source

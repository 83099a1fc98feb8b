#include "services/ads/ads_service.h"

#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "core/storage/corvane_constants.h"
#include "core/storage/utils.h"
#include "engine/platform/files.h"
#include "merge/services/merge_storage_service.h"
#include "online/api_progress_service.h"
#include "presentation/model/view_common_vars.h"
#include "services/ads/ads_controller.h"
#include "services/ads/fennow_max_controller.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/model/ads_events.h"
#include "state/model/events/income_events.h"
#include "state/model/events/progress_events.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "world/clock/game_time_service.h"

namespace Source {

std::string AdsService::CapFilePath() {
    return Files::Combine(CorvaneConstants::PersistentDataPath(), CapFileName);
}

void AdsService::Init() {
    _installation = Get::Service<Data::InstallationDataStorageService>();
    _analytics = Get::Service<AnalyticsService>();
    _apiProgress = Get::Service<BackendApi::ApiProgressService>();
    _gameTime = Get::Service<GameTimeService>();

    Shared<AdsCapData> loaded;
    Utils::TryLoadData(CapFilePath(), loaded, CapFileExtension, false);
    _adsCapData = loaded ? loaded : Make<AdsCapData>(DateTime::UtcNow());

    Subscribe<EventProgressLoaded>(
        [this](const auto&) { OnManagersChanged(_installation->Model()->Managers); });
    Get::ViewVars().ActiveManagerOffers.AddListener(
        this, [this](const List<ManagerOfferType>& managers) { OnManagersChanged(managers); },
        true);
    Subscribe<EventOfflineIncome>([this](const auto&) { SaveData(); });
    Utils::OnSaveWritten().Add(this, [this](const std::string&, bool isWritten) {
        if (isWritten && _areCapsWaiting) SaveData();
    });
    SubscribeOnView(&AdsService::OnRequestRefresh);
    _gameTime->OnGameTimeHour.Add(this, [this](TimeSpan) { CheckMaxCapUpdated(); });
    CheckMaxCapUpdated();
}

void AdsService::OnStart() {
    if (!_controller) CreateAdsController(false);
}

void AdsService::OnApplicationPause(bool isPaused) {
    if (_controller) _controller->OnApplicationPause(isPaused);
}

// Losing the ads-off offer keeps the controller of this run.
void AdsService::OnManagersChanged(const List<ManagerOfferType>& managers) {
    _isActiveCat = managers.Contains(ManagerOfferType::AdsOff);
    if (_isActiveCat) CreateAdsController(true);
}

void AdsService::CreateAdsController(bool donated) {
    if (_controller) _controller->Dispose();
    _controller = donated ? Shared<IAdsController>(Make<DonatorAdsController>())
                          : Shared<IAdsController>(Make<FennowMaxController>());
    _controller->OnRewardedVideoAvailability.Add(this, &AdsService::OnRewardedVideoAvailability);
    _controller->OnRewardedVideoResult.Add(this, &AdsService::OnRewardedVideoResult);
    _controller->Init();
}

Shared<AdsPlacementsSetting> AdsService::GetPlacementsSetting(const std::string& placement) {
    for (const auto& stored : _adsCapData->AdsPlacementsSettings)
        if (stored->Placement == placement) return stored;
    for (const auto& setting : Get::Settings().Ads->Placements.AdsPlacementsSettings()) {
        if (setting->Placement != placement) continue;
        auto copy = Utils::CloneObjectSerializable(setting);
        _adsCapData->AdsPlacementsSettings.Add(copy);
        return copy;
    }
    // A name that the settings lack has nothing to watch: it counts as capped and is not stored.
    return Make<AdsPlacementsSetting>(placement, AdsPlacements::NoCap);
}

bool AdsService::IsRewardedPlacementCapped(const std::string& placement, int& cap) {
    // No placement at all is not a capped one.
    if (placement.empty()) {
        cap = AdsPlacements::NoCap;
        return false;
    }
    cap = GetPlacementsSetting(placement)->MaxCap;
    return cap <= 0;
}

bool AdsService::IsInterstitialReady(const std::string& trigger) const {
    return _controller && _controller->IsInterstitialReady(trigger);
}

void AdsService::ShowInterstitial(const std::string& trigger) const {
    if (_controller) _controller->ShowInterstitial(trigger);
}

void AdsService::SaveData() {
    _areCapsWaiting = !IsRewardOnDisk();
    if (_areCapsWaiting) return;
    _rewardAfterWrite.reset();
    _isRewardOnTheBoard = false;
    Utils::Save(CapFilePath(), _adsCapData, CapFileExtension, false);
}

// The reward is on disk before the video counts against its caps: a kill between the two writes
// leaves the reward with the video uncounted, one more video that day for a player who watched it,
// and never the video counted without what it gave. The progress goes on the one queue of saves
// ahead of the caps, and the board is written at once; where a step of the tutorial holds the
// saves back, they stay held. A write of either that fails (a full disk) holds the caps back until
// a later one lands.
void AdsService::WriteWhatTheVideoGave() {
    if (const auto& board = Get::Service<MergeStorageService>(); board && board->Model()) {
        board->Save();
        _isRewardOnTheBoard = true;
    }
    const auto& progress = Get::Service<ProgressStorageService>();
    if (progress && progress->SavingEnabled()) {
        if (!_rewardAfterWrite) _rewardAfterWrite = progress->LastWrite();
        progress->ForceSaveProgress(false, true, "RewardedVideo;");
    }
}

bool AdsService::IsRewardOnDisk() const {
    const auto& progress = Get::Service<ProgressStorageService>();
    const auto& board = Get::Service<MergeStorageService>();
    const bool isProgressWaiting =
        _rewardAfterWrite && progress && progress->WrittenUpTo() <= *_rewardAfterWrite;
    const bool isBoardWaiting =
        _isRewardOnTheBoard && board && board->Model() && !board->IsWrittenToDisk();
    return !isProgressWaiting && !isBoardWaiting;
}

void AdsService::OnRewardedVideoAvailability(bool available) {
    _isRewardedVideoAvailable = available;
    try {
        int cap = 0;
        const bool generalLeft = !IsRewardedPlacementCapped(GeneralCapKey, cap);
        Get::ViewVars().IsRewardedVideoAvailable.SetValue(available &&
                                                          (_isActiveCat || generalLeft));
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
    }
}

void AdsService::OnRewardedVideoResult(const RewardedVideoResult& result) {
    Publish(EventRewardedVideoAdsResult{
        .Placement = result.Placement, .Success = result.Success, .Message = result.Message});
}

void AdsService::OnRequestRefresh(const EventRequestRewardedVideoRefresh&) {
    if (_controller) _controller->RefreshRewardedVideoAvailability();
}

// A day is told by its day of the year alone, and an hour by its hour of the day.
void AdsService::CheckMaxCapUpdated() {
    const DateTime now = DateTime::UtcNow();
    if (now.DayOfYear() != _adsCapData->LastUpdateDate.DayOfYear()) {
        _adsCapData->LastUpdateDate = now;
        _adsCapData->AdsPlacementsSettings.Clear();
        OnRewardedVideoAvailability(_isRewardedVideoAvailable);
    }
    if (now.Hour() != _adsCapData->LastUpdateDate.Hour()) {
        _adsCapData->LastUpdateDate = now;
        auto& stored = _adsCapData->AdsPlacementsSettings;
        const int general = stored.FindIndex(
            [](const auto& setting) { return setting->Placement == GeneralCapKey; });
        if (general >= 0) stored.RemoveAt(general);
        OnRewardedVideoAvailability(_isRewardedVideoAvailable);
    }
}

void AdsService::StartRewardedVideo(const Shared<AdsPlacementsSetting>& placement,
                                    const Action<>& rewardCallback,
                                    const Action<>& closeVideoCallback,
                                    const Action<>& failVideoCallback) {
    _analytics->Events->OnRVRequested(*placement);
    _apiProgress->SaveDisabled = true;
    const Action<> onClose(this, [this, closeVideoCallback] {
        if (closeVideoCallback) closeVideoCallback();
        _apiProgress->SaveDisabled = false;
    });
    const Action<> onReward(this, [this, rewardCallback, placement] {
        if (rewardCallback) rewardCallback();
        GetPlacementsSetting(placement->Placement)->MaxCap -= 1;
        GetPlacementsSetting(GeneralCapKey)->MaxCap -= 1;
        WriteWhatTheVideoGave();
        SaveData();
        OnRewardedVideoAvailability(_isRewardedVideoAvailable);
        Publish(EventRWWatched{.RWPlace = placement});
    });
    if (!_controller) {
        // Nothing can be shown before the first controller is chosen.
        _apiProgress->SaveDisabled = false;
        if (failVideoCallback) failVideoCallback();
        return;
    }
    // A video that could not be shown does not keep the cloud copy waiting.
    const Action<> onFail(this, [this, failVideoCallback] {
        if (failVideoCallback) failVideoCallback();
        _apiProgress->SaveDisabled = false;
    });
    _controller->StartRewardedVideo(placement, onReward, onClose, onFail);
}

} // namespace Source

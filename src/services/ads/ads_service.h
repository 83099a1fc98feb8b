// Stands between every feature that pays with a rewarded video or shows an interstitial and the
// controller that shows advertisements. It counts down each placement's watches (per day, and the
// general count per hour) in a file of its own, tells the views whether videos are available,
// and keeps the cloud copy from synchronising while a video is on screen.
#pragma once

#include "core/services/service.h"
#include "services/model/ads_cap_data.h"
#include "state/model/manager_offer_type.h"

namespace Data {
class GameStatisticService;
class InstallationDataStorageService;
} // namespace Data

namespace BackendApi {
class ApiProgressService;
}

namespace Source {

class AnalyticsService;
class GameTimeService;
class IAdsController;
struct EventRequestRewardedVideoRefresh;
struct RewardedVideoResult;

class AdsService : public Service {
public:
    static constexpr auto GeneralCapKey = "RewardedVideo_General";
    static constexpr auto CapFileName = "AdsPlacementData";
    static constexpr auto CapFileExtension = ".bin";

    void Init() override;
    void OnStart() override;
    void OnApplicationPause(bool isPaused) override;

    // Shows one video for the placement without looking at its cap: callers ask
    // `IsRewardedPlacementCapped` or `ViewCommonVars::IsRewardedVideoAvailable` first. Any of the
    // callbacks may be empty; the reward follows the close.
    void StartRewardedVideo(const Shared<AdsPlacementsSetting>& placement,
                            const Action<>& rewardCallback, const Action<>& closeVideoCallback,
                            const Action<>& failVideoCallback);
    // `cap` is the number of watches left, and -1 for no placement.
    bool IsRewardedPlacementCapped(const std::string& placement, int& cap);
    bool IsInterstitialReady(const std::string& trigger) const;
    void ShowInterstitial(const std::string& trigger) const;
    // Waits while what a video gave is not on disk yet (see `WriteWhatTheVideoGave`).
    void SaveData();

    // Refills every placement on a new UTC day, and the general one on a new UTC hour.
    void CheckMaxCapUpdated();

    static std::string CapFilePath();
    const Shared<AdsCapData>& CapData() const { return _adsCapData; }
    const Shared<IAdsController>& Controller() const { return _controller; }

    // The controller for a player who paid to be rid of ads, or for one who did not.
    void CreateAdsController(bool donated);

private:
    void OnManagersChanged(const List<ManagerOfferType>& managers);
    Shared<AdsPlacementsSetting> GetPlacementsSetting(const std::string& placement);
    void OnRewardedVideoAvailability(bool available);
    void OnRewardedVideoResult(const RewardedVideoResult& result);
    void OnRequestRefresh(const EventRequestRewardedVideoRefresh& e);
    void WriteWhatTheVideoGave();
    // What the last video gave is on disk, or was never to be written there.
    bool IsRewardOnDisk() const;

    Shared<AdsCapData> _adsCapData;
    // The write of the progress after which the one that holds what the last video gave comes,
    // and whether the board holds it: empty, and false, once they are on disk.
    std::optional<int> _rewardAfterWrite;
    bool _isRewardOnTheBoard = false;
    // The caps wait for them.
    bool _areCapsWaiting = false;
    Shared<IAdsController> _controller;
    bool _isRewardedVideoAvailable = false;
    bool _isActiveCat = false;

    Handle<Data::InstallationDataStorageService> _installation;
    Handle<AnalyticsService> _analytics;
    Handle<BackendApi::ApiProgressService> _apiProgress;
    Handle<GameTimeService> _gameTime;
};

} // namespace Source

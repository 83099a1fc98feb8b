// Shows advertisements through the publisher's kit, and learns from the mediation's callbacks what
// became of them: it pays only after the video has gone, retries failed loads with a growing delay
// and holds the game still while a rewarded video covers it.
#pragma once

#include "services/ads/ads_controller.h"

namespace Engine {
struct AdError;
struct AdInfo;
} // namespace Engine

namespace Data {
class GameStatisticService;
}

namespace Source {

class AnalyticsService;
namespace Analytics {
class AcquisitionEventService;
}

class FennowMaxController final : public IAdsController {
public:
    // Slowest retry of a failed load, as a power of two seconds.
    static constexpr int MostRetryPower = 6;

    void Init() override;
    void OnApplicationPause(bool isPaused) override;
    void StartRewardedVideo(const Shared<AdsPlacementsSetting>& placement,
                            const Action<>& rewardCallback, const Action<>& closeVideoCallback,
                            const Action<>& failVideoCallback) override;
    void RefreshRewardedVideoAvailability() override;
    bool IsInterstitialReady(const std::string& trigger) override;
    void ShowInterstitial(const std::string& trigger) override;
    void Dispose() override;

    // The seconds after which the next check follows this many failed loads in a row.
    static float RetryDelay(int retryAttempt);

private:
    void InitCallbacks();
    void LoadRewardedAd(const std::string& place = "");
    void RecordRevenue(const std::optional<AdInfo>& adInfo);

    void OnRewardedAdLoaded();
    void OnRewardedAdLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdDisplayed(const std::optional<AdInfo>& adInfo);
    void OnRewardedAdDisplayFailed(const AdError& error, const AdInfo& adInfo);
    void OnRewardedAdHidden();
    void OnRewardedAdReceivedReward();
    void OnAdRevenuePaid(const AdInfo& adInfo);
    void OnInterstitialDisplayed(const std::optional<AdInfo>& adInfo);
    Routine PayAfterClose();
    void Pay();

    Action<> _rewardCallback;
    Action<> _videoClosedCallback;
    Action<> _failVideoCallback;
    Shared<AdsPlacementsSetting> _currentPlacement;
    std::string _currentPlacementId;
    int _retryAttempt = 0;
    bool _isOpen = false;
    bool _isCallbackInited = false;

    Handle<Data::GameStatisticService> _statistics;
    Handle<AnalyticsService> _analytics;
    Handle<Analytics::AcquisitionEventService> _acquisition;
};

} // namespace Source

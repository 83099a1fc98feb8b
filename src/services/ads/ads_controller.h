// What shows advertisements for the ads service: the publisher's kit, or a stand-in that pays
// without showing anything.
#pragma once

#include "core/prelude.h"

namespace Source {

struct AdsPlacementsSetting;

struct RewardedVideoResult {
    Shared<AdsPlacementsSetting> Placement;
    bool Success = false;
    // The failure's code name; empty on success.
    std::string Message;
};

class IAdsController : public Object {
public:
    virtual ~IAdsController() = default;

    virtual void Init() = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;
    // Any of the callbacks may be empty.
    virtual void StartRewardedVideo(const Shared<AdsPlacementsSetting>& placement,
                                    const Action<>& rewardCallback,
                                    const Action<>& closeVideoCallback,
                                    const Action<>& failVideoCallback) = 0;
    virtual void RefreshRewardedVideoAvailability() = 0;
    virtual bool IsInterstitialReady(const std::string& trigger) = 0;
    virtual void ShowInterstitial(const std::string& trigger) = 0;
    // Drops the handlers of both signals.
    virtual void Dispose() = 0;

    // Whether a rewarded video can be shown now.
    Signal<bool> OnRewardedVideoAvailability;
    Signal<RewardedVideoResult> OnRewardedVideoResult;
};

// For a player who bought the ads off: every video pays at once and nothing is shown.
class DonatorAdsController final : public IAdsController {
public:
    void Init() override;
    void OnApplicationPause(bool) override {}
    void StartRewardedVideo(const Shared<AdsPlacementsSetting>& placement,
                            const Action<>& rewardCallback, const Action<>& closeVideoCallback,
                            const Action<>& failVideoCallback) override;
    void RefreshRewardedVideoAvailability() override { OnRewardedVideoAvailability(true); }
    bool IsInterstitialReady(const std::string&) override { return true; }
    void ShowInterstitial(const std::string&) override {}
    void Dispose() override;
};

// Refuses every video.
class BlockedAdsController final : public IAdsController {
public:
    void Init() override;
    void OnApplicationPause(bool) override {}
    void StartRewardedVideo(const Shared<AdsPlacementsSetting>& placement,
                            const Action<>& rewardCallback, const Action<>& closeVideoCallback,
                            const Action<>& failVideoCallback) override;
    void RefreshRewardedVideoAvailability() override {}
    bool IsInterstitialReady(const std::string&) override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void Dispose() override;
};

} // namespace Source

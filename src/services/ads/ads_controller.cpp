/*
 * Two controllers that answer rewarded video requests synchronously, without showing anything. One
 * reports success and pays, the other reports failure through the callbacks. Both run the close
 * callback before the outcome, the order that AdsService expects.
 */
#include "services/ads/ads_controller.h"

#include "engine/base/log.h"

namespace Source {

void DonatorAdsController::Init() {
    // Availability is announced during Init, so handlers have to be added before it is called, as
    // AdsService does.
    OnRewardedVideoAvailability(true);
    Log::Info("DonatorAdsController initialized");
}

void DonatorAdsController::StartRewardedVideo(const Shared<AdsPlacementsSetting>& placement,
                                              const Action<>& rewardCallback,
                                              const Action<>& closeVideoCallback, const Action<>&) {
    Log::Info("Ads imitated from DonatorAdsController");
    if (closeVideoCallback) closeVideoCallback();
    if (rewardCallback) rewardCallback();
    // The result signal comes after the reward callback, so its handlers run when the reward has
    // already been given.
    OnRewardedVideoResult(RewardedVideoResult{.Placement = placement, .Success = true});
}

void DonatorAdsController::Dispose() {
    OnRewardedVideoAvailability.Clear();
    OnRewardedVideoResult.Clear();
}

void BlockedAdsController::Init() { Log::Info("BlockedAdsController initialized"); }

// Only the callbacks tell of the refusal; no result signal is raised.
void BlockedAdsController::StartRewardedVideo(const Shared<AdsPlacementsSetting>&, const Action<>&,
                                              const Action<>& closeVideoCallback,
                                              const Action<>& failVideoCallback) {
    if (closeVideoCallback) closeVideoCallback();
    if (failVideoCallback) failVideoCallback();
}

void BlockedAdsController::Dispose() {
    OnRewardedVideoAvailability.Clear();
    OnRewardedVideoResult.Clear();
}

} // namespace Source

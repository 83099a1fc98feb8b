/*
 * Carries ad requests from the game to the kit and turns the mediation's signals back into game
 * callbacks. A start stores the callbacks and the placement first, because the display, hide and
 * reward handlers read them later. A reward may arrive while the video still covers the game, so
 * payment waits on the open flag that the display handler sets and the hide handler clears. Init
 * must run before the handlers do, since they use the services it fetches. Availability is pushed
 * to listeners after most of these steps, not kept here.
 */
#include "services/ads/fennow_max_controller.h"

#include "core/scene/coroutine_helper.h"
#include "engine/async/threads.h"
#include "engine/base/process.h"
#include "engine/platform/kits/ad_mediation.h"
#include "presentation/time/engine_time_scale_service.h"
#include "services/analytics/acquisition_event_service.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/kit/fennow_kit.h"
#include "services/model/ads_placements_setting.h"
#include "state/statistics/game_statistic_service.h"

#include <cmath>

namespace Source {

namespace {

// Counted in real seconds, because the wait takes place while the game's own time is paused.
constexpr float SecondsBetweenCloseChecks = 0.01f;

IAdMediation& Mediation() { return Outside<IAdMediation>(); }

// Analytics must not break the handling of an advertisement.
void PostQuietly(std::function<void()> work) {
    // The work runs after the caller has returned, so it must own what it uses. The handlers
    // therefore capture copies of the error and the network name, not references to their
    // parameters.
    Get::UiContext().Post([work = std::move(work)] {
        try {
            work();
        } catch (const std::exception&) {
        }
    });
}

// Each callback runs once, and is dropped before it runs.
void Run(Action<>& callback) {
    // Emptying the field first lets a callback start another video: the callbacks stored by that
    // new start are not wiped when this one returns.
    const Action<> taken = std::exchange(callback, nullptr);
    if (taken) taken();
}

} // namespace

// Doubles with each failure up to the cap: attempt 1 gives 2 seconds, attempt 3 gives 8, and
// attempt 6 or later gives 64.
float FennowMaxController::RetryDelay(int retryAttempt) {
    return std::pow(2.0f, static_cast<float>(std::min(MostRetryPower, retryAttempt)));
}

void FennowMaxController::Init() {
    _statistics = Get::Service<Data::GameStatisticService>();
    _analytics = Get::Service<AnalyticsService>();
    _acquisition = Get::Service<Analytics::AcquisitionEventService>();
    Log::Info(Format(" ---> User ATE {0}",
                     _statistics->GetGeneralStatistic()->IsAdvertiseTrackingEnabled));
    // Registered now as well, so that a video started before any ads button was shown still pays.
    InitCallbacks();
    LoadRewardedAd();
}

// The flag is ignored, so availability is announced anew on either change of the pause state.
void FennowMaxController::OnApplicationPause(bool) {
    InitCallbacks();
    LoadRewardedAd();
}

void FennowMaxController::RefreshRewardedVideoAvailability() {
    InitCallbacks();
    LoadRewardedAd();
}

void FennowMaxController::InitCallbacks() {
    // Several entry points come through here. Without the guard each signal would hold its handler
    // more than once, and one reward would be paid repeatedly.
    if (_isCallbackInited) return;
    _isCallbackInited = true;
    AdEvents& rewarded = Mediation().Rewarded;
    rewarded.Loaded.Add(this, &FennowMaxController::OnRewardedAdLoaded);
    rewarded.LoadFailed.Add(this, &FennowMaxController::OnRewardedAdLoadFailed);
    rewarded.DisplayFailed.Add(this, &FennowMaxController::OnRewardedAdDisplayFailed);
    rewarded.Displayed.Add(this, &FennowMaxController::OnRewardedAdDisplayed);
    rewarded.Hidden.Add(this, &FennowMaxController::OnRewardedAdHidden);
    rewarded.RewardReceived.Add(this, &FennowMaxController::OnRewardedAdReceivedReward);
    rewarded.RevenuePaid.Add(this, &FennowMaxController::OnAdRevenuePaid);
    AdEvents& interstitial = Mediation().Interstitial;
    interstitial.Hidden.Add(this, [] {});
    interstitial.RevenuePaid.Add(this, &FennowMaxController::OnAdRevenuePaid);
    interstitial.Displayed.Add(this, &FennowMaxController::OnInterstitialDisplayed);
}

void FennowMaxController::Dispose() {
    OnRewardedVideoAvailability.Clear();
    OnRewardedVideoResult.Clear();
    if (!_isCallbackInited) return;
    // Reset so that a later InitCallbacks can register the handlers again.
    _isCallbackInited = false;
    for (AdEvents* events : {&Mediation().Rewarded, &Mediation().Interstitial}) {
        events->Loaded.RemoveAllOf(this);
        events->LoadFailed.RemoveAllOf(this);
        events->Displayed.RemoveAllOf(this);
        events->DisplayFailed.RemoveAllOf(this);
        events->Hidden.RemoveAllOf(this);
        events->RewardReceived.RemoveAllOf(this);
        events->RevenuePaid.RemoveAllOf(this);
    }
}

void FennowMaxController::StartRewardedVideo(const Shared<AdsPlacementsSetting>& placement,
                                             const Action<>& rewardCallback,
                                             const Action<>& closeVideoCallback,
                                             const Action<>& failVideoCallback) {
    // Stored before the kit is asked to show, so that the handlers find them however soon they are
    // called. The placement must not be null.
    _rewardCallback = rewardCallback;
    _videoClosedCallback = closeVideoCallback;
    _failVideoCallback = failVideoCallback;
    _currentPlacement = placement;
    // Kept apart from the placement, which is cleared once the video is settled, so that revenue
    // reported later can still be assigned to its source.
    _currentPlacementId = placement->Placement;
    FennowKit().ShowRewarded(placement->FennowEventRvType());
}

bool FennowMaxController::IsInterstitialReady(const std::string& trigger) {
    return FennowKit().IsInterstitialAvailable(trigger);
}

void FennowMaxController::ShowInterstitial(const std::string& trigger) {
    _currentPlacementId = trigger;
    FennowKit().ShowInterstitial(trigger);
}

// Starts no load: it asks the kit whether a video is ready and passes the answer to the listeners.
// With no listeners the kit is not asked.
void FennowMaxController::LoadRewardedAd(const std::string& place) {
    if (OnRewardedVideoAvailability.IsEmpty()) return;
    OnRewardedVideoAvailability(FennowKit().IsRewardedAvailable(place));
}

void FennowMaxController::OnRewardedAdLoaded() {
    Log::Info("---> OnRewardedAdLoadedEvent");
    _retryAttempt = 0;
    LoadRewardedAd();
}

void FennowMaxController::OnRewardedAdLoadFailed(const std::string& adUnitId,
                                                 const AdError& error) {
    PostQuietly([analytics = _analytics, error] {
        analytics->Events->OnRVFailed(error.Message, error.Code, "");
    });
    // Raised before the delay is computed, so the first failure waits 2 seconds and the second in
    // a row waits 4. A successful load sets the count back to 0.
    ++_retryAttempt;
    CoroutineHelper::After(RetryDelay(_retryAttempt), {this, [this] { LoadRewardedAd(); }});
    LoadRewardedAd(adUnitId);
}

// Takes only a known, positive revenue, so an ad without a price changes neither the analytics nor
// the player's total.
void FennowMaxController::RecordRevenue(const std::optional<AdInfo>& adInfo) {
    if (!adInfo || adInfo->Revenue <= 0) return;
    _analytics->TrackAdRevenue2(adInfo, _currentPlacementId);
    _statistics->IncreaseAdRevenue(adInfo->Revenue);
}

void FennowMaxController::OnRewardedAdDisplayed(const std::optional<AdInfo>& adInfo) {
    // The pause is taken in the name of this controller, and OnRewardedAdHidden releases it with
    // the same owner.
    Get::Service<EngineTimeScaleService>()->TogglePause(true, this);
    _isOpen = true;
    RecordRevenue(adInfo);
}

void FennowMaxController::OnInterstitialDisplayed(const std::optional<AdInfo>& adInfo) {
    RecordRevenue(adInfo);
}

void FennowMaxController::OnRewardedAdDisplayFailed(const AdError& error, const AdInfo& adInfo) {
    PostQuietly([analytics = _analytics, code = error.Code, network = adInfo.NetworkName] {
        analytics->Events->OnRVFailed("Display", code, network);
    });
    // A video that was not displayed must not pay, so the reward callback is dropped before anyone
    // hears of the failure.
    _rewardCallback = nullptr;
    Run(_failVideoCallback);
    // Sent before the placement is cleared, because the result carries it.
    OnRewardedVideoResult(RewardedVideoResult{
        .Placement = _currentPlacement, .Success = false, .Message = error.CodeName});
    _currentPlacement = nullptr;
    LoadRewardedAd();
}

void FennowMaxController::OnRewardedAdHidden() {
    Get::Service<EngineTimeScaleService>()->TogglePause(false, this);
    Run(_videoClosedCallback);
    // Cleared only after the close callback has run, so a reward waiting in PayAfterClose is paid
    // after the game has dealt with the closing.
    _isOpen = false;
    LoadRewardedAd();
}

void FennowMaxController::OnRewardedAdReceivedReward() {
    CoroutineHelper::Coroutine(this, PayAfterClose());
}

// Covers both orders of the signals: a reward that comes during the video polls until it is
// hidden, and one that comes afterwards passes the loop at once.
Routine FennowMaxController::PayAfterClose() {
    while (_isOpen) co_await RealSeconds(SecondsBetweenCloseChecks);
    // Payment moves on to the next update and then to the UI context. The controller may be gone
    // by then, hence the handle that is tested before use.
    CoroutineHelper::NextUpdate({this, [this] {
                                     Get::UiContext().Post(
                                         [self = Handle<FennowMaxController>(this)] {
                                             if (self) self->Pay();
                                         });
                                 }});
}

void FennowMaxController::Pay() {
    // Counted before the callback and the listeners run, so that they see the new total.
    _statistics->IncreaseRewardedVideoCounter();
    Run(_rewardCallback);
    OnRewardedVideoResult(RewardedVideoResult{.Placement = _currentPlacement, .Success = true});
    _currentPlacement = nullptr;
}

// Leaves the player's revenue total alone: RecordRevenue raises it on display, and adding here too
// would count the same ad twice.
void FennowMaxController::OnAdRevenuePaid(const AdInfo& adInfo) {
    _analytics->TrackAdRevenue(adInfo, _currentPlacementId);
    _acquisition->TrackAdRevenue(adInfo);
}

} // namespace Source

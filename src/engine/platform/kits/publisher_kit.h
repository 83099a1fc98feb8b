// A publisher's kit: tracking, analytics, crash logs, remote configuration, consent and the showing
// of advertisements.
#pragma once

#include "engine/base/action.h"
#include "engine/data/json.h"
#include "engine/platform/kits/kit_call.h"
#include "engine/platform/kits/store_product.h"

#include <optional>

namespace Engine {

struct PublisherKitConfig {
    std::string appKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string playerId;
    bool attributionConfigUpdate = false;
    Action<> remoteConfigUpdated;
    Action<> showNoAdsOffer;
    Action<std::string> notificationTokenReceived;
    std::string overrideSystemLanguage = "English";
    int overrideAnalyticSegment = -1;
    bool disableAutoBanner = false;
    bool disableAutoBannerTimeouts = false;
    bool customNotificationRequest = false;
    bool useCustomGdprConsentPopup = false;
};

class IPublisherKit {
public:
    virtual ~IPublisherKit() = default;

    virtual void Initialize(const PublisherKitConfig& config) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ApplicationLoaded() = 0;
    // An object of the values that were tuned remotely.
    virtual Json GameConfig() const = 0;
    virtual std::string BuildVersion() const = 0;
    // 1 on the application's first start.
    virtual int StartCount() const = 0;
    virtual void SetPlayerId(const std::string& playerId) = 0;

    virtual void TrackEvent(const std::string& name, const List<KitValue>& arguments = {}) = 0;
    virtual void TrackTagEvent(const std::string& name, const std::string& tag,
                               const List<KitValue>& arguments) = 0;
    virtual void TrackLevelStarted(const std::string& tag, int level) = 0;
    virtual void TrackLevelCompleted(const std::string& tag, int level, int score) = 0;
    virtual void TrackTutorialStep(const std::string& tutorial, const std::string& step) = 0;
    virtual void TrackTutorialCompleted() = 0;
    virtual void TrackRewardedOffer(const std::string& place, const std::string& extra) = 0;
    virtual void TrackPurchase(const Product& product) = 0;

    virtual void LogAnalyticsEvent(const std::string& name, const KitParameters& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogCrashLine(const std::string& line) = 0;

    // Empty while the kit does not know yet.
    virtual std::optional<bool> IsGdprApplicable() const = 0;
    virtual void RevokeGdprConsent() = 0;
    virtual void ShowCustomRatePopup(int stars) = 0;

    // What becomes of a shown advertisement is told by `IAdMediation`.
    virtual bool IsRewardedAvailable(const std::string& place) const = 0;
    virtual void ShowRewarded(const std::string& place) = 0;
    virtual bool IsInterstitialAvailable(const std::string& place) const = 0;
    virtual void ShowInterstitial(const std::string& place) = 0;
    // Turns the kit's own advertising off.
    virtual void SetPremium(bool isPremium) = 0;
};

} // namespace Engine

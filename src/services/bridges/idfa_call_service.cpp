/*
 * Records the advertising identifier and the tracking choice in the general statistic, and hands
 * the choice to the social network and ad mediation kits. An answer from the platform's prompt is
 * stored first, then passed to the kits, and then the identifier is requested again. Analytics
 * events about the answers are sent on iOS only.
 */
#include "services/bridges/idfa_call_service.h"

#include "engine/platform/application.h"
#include "engine/platform/kits/ad_mediation.h"
#include "engine/platform/kits/advertising_identifier.h"
#include "engine/platform/kits/social_network.h"
#include "services/analytics/analytics_service.h"
#include "state/model/statistics/general_statistic.h"
#include "state/statistics/game_statistic_service.h"

namespace Source {
namespace {

bool HasTrackingPrompt() { return Outside<Application>().Platform == RuntimePlatform::IOS; }

} // namespace

void IDFACallService::PreInit(EventVariable<int>&) {
    _statistics = Get::Service<Data::GameStatisticService>();
    // The request at start-up follows no answer from the player, so it reports no event.
    RequestIdentifier(false);
}

void IDFACallService::GameRequestResult(bool result) {
    // Only a yes is stored; a no leaves an earlier yes standing.
    if (result) _statistics->GetGeneralStatistic()->IsGamePopupIDFARequestSuccess = true;
    if (HasTrackingPrompt())
        Get::Service<AnalyticsService>()->Events->IDFA_Game(_trackingGroup, result);
}

void IDFACallService::StatusCallback(int status, bool withAnalytics) {
    using enum TrackingAuthorizationStatus;
    const auto answer = static_cast<TrackingAuthorizationStatus>(status);
    // A player who has not been asked yet counts as allowing tracking; Restricted and Denied turn
    // it off.
    _statistics->GetGeneralStatistic()->IsAdvertiseTrackingEnabled =
        answer == NotDetermined || answer == Authorized;
    // Reads the flag back from the statistic, so it must follow the assignment above.
    UpdateConsentStatus();
    RequestIdentifier(withAnalytics);
}

void IDFACallService::UpdateConsentStatus() {
    const bool mayTrack = _statistics->GetGeneralStatistic()->IsAdvertiseTrackingEnabled;
    Outside<ISocialNetwork>().SetAdvertiserTrackingEnabled(mayTrack);
    Outside<IAdMediation>().SetUserConsent(mayTrack);
}

// The identifier is stored on every platform, before the check that limits the event to iOS. The
// event carries the choice as it stands when the answer arrives, not when the request was made.
void IDFACallService::RequestIdentifier(bool withAnalytics) {
    const auto onAnswer = [this, withAnalytics](const AdvertisingIdentifier& answer) {
        GeneralStatistic& statistic = *_statistics->GetGeneralStatistic();
        statistic.IDFA = answer.Id;
        if (!withAnalytics || !HasTrackingPrompt()) return;
        Get::Service<AnalyticsService>()->Events->IDFA_Native(_trackingGroup,
                                                              statistic.IsAdvertiseTrackingEnabled);
    };
    Outside<IAdvertisingIdentifier>().Request({this, onAnswer});
}

} // namespace Source

// Keeps the device's advertising identifier and the player's choice about tracking, and passes that
// choice on to the kits that track.
#pragma once

#include "core/services/service.h"

namespace Data {
class GameStatisticService;
} // namespace Data

namespace Source {

ENGINE_ENUM(TrackingAuthorizationStatus, NotDetermined, Restricted, Denied, Authorized);

class IDFACallService : public Service {
public:
    void PreInit(EventVariable<int>&) override;

    // The answer to the game's own consent window.
    void GameRequestResult(bool result);
    // The answer to the platform's prompt, as a `TrackingAuthorizationStatus`.
    void StatusCallback(int status, bool withAnalytics);
    void UpdateConsentStatus();

    // The game never asks for the platform's prompt.
    void ShowNativePopup(bool /*withAnalytics*/) {}
    void CheckIDFA() {}

private:
    void RequestIdentifier(bool withAnalytics);

    Handle<Data::GameStatisticService> _statistics;
    int _trackingGroup = 0;
};

} // namespace Source

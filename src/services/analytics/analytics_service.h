// Owns the catalogue of analytics events, and sends those that follow from the game's own
// notifications: sessions, tutorial steps, claims, videos and changes of currency.
#pragma once

#include "core/services/service.h"
#include "services/analytics/analytics_events.h"

namespace Source {

class FirebaseService;
struct EventCompleteTutorialStep;
struct EventCurrencyChanged;
namespace Analytics {
class AcquisitionEventService;
}

class AnalyticsService : public Service {
public:
    void Init() override;
    void OnApplicationPause(bool pauseStatus) override;

    void SwitchSession(bool isPauseState, bool isLaunch);
    // Reports the small incomes that were summed up by source, and again every 30 seconds.
    void TrackStoredCurrency();
    void TrackAdRevenue(const AdInfo& adInfo, const std::string& placement) const;
    void TrackAdRevenue2(const std::optional<AdInfo>& adInfo, const std::string& placement) const;
    const std::string& StartTutorialModuleId();

    // Empty before `Init`.
    Shared<AnalyticsEvents> Events;

private:
    void SubscribeToVideos();
    void EventsOnSendEvent(const AnalyticsEventData& eventData);
    void CheckAnalyticsSession(bool isStart, bool isLaunch);
    void OnTutorialStep(const EventCompleteTutorialStep& e);
    void OnCurrencyChanged(const EventCurrencyChanged& e);
    void TrackCurrencyChange(const EventCurrencyChanged& e);
    void ArmCurrencyTimer();

    Shared<AnalyticsUtils> _utils;
    Handle<FirebaseService> _firebaseService;
    Handle<Analytics::AcquisitionEventService> _acquisitionEventService;
    std::string _startTutorialModuleId;
    RoutineHandle _currencyTrackTimer;
};

} // namespace Source

// The one door through which events, user properties and crash-log lines leave for the analytics
// backend. What comes before the publisher's kit is ready is held, and sent later in order.
#pragma once

#include "core/services/service.h"
#include "engine/async/threads.h"
#include "engine/platform/kits/kit_call.h"
#include "services/model/analytics_event_data.h"

namespace Source {

class AnalyticsUtils;
class ShopEconomy;

// The parameters in the kinds that outside kits accept. Empty, with an error logged, when one of
// them has no value.
std::optional<KitParameters> ToKitParameters(const AnalyticsEventData& eventData);

class FirebaseService : public Service {
public:
    void PreInit(EventVariable<int>&) override;

    void SendEvent(const AnalyticsEventData& eventData);
    void SetFirebaseUserProperty(const std::string& name, const std::string& property);
    // Sends every property anew, and mirrors some of them to the game's backend.
    void UpdateUserProperty();
    void ClaclulateMedianIapPrice();
    // Any thread may call this.
    void SendCrashlyticsLog(std::string log) const;

    void SetUntrackedProperties();
    void SendUntrackedEvents();
    void IapItemsServiceOnServiceInitialized();

    bool IsInited = false;
    // Set for a save from before version 2.0.0, and used up by the next progress load.
    bool IsNeedSendOldUserEvent = false;
    // Never raised: the configuration that its listener would fetch has no remote source.
    Signal<> OnInnited;

private:
    void OnEventProgressLoaded();
    void OnCloudSignedInChanged(bool status);
    int TakeDaysSinceLastLogin();
    std::optional<float> PriceOf(const std::string& storeId) const;
    List<float> PurchasePrices() const;

    MainThread _mainThread = MainThread::Current();
    Shared<AnalyticsUtils> _utils;
    Shared<ShopEconomy> _shopEconomy;
    List<AnalyticsEventData> _untrackedEvents;
    Map<std::string, std::string> _untrackedFirebaseProperties;
};

} // namespace Source

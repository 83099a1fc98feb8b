// The device's counters, switches and tables that many features share. Members marked "older" only
// let earlier files load; the installation data holds them now.
#pragma once

#include "core/prelude.h"
#include "ui/model/ui_notification_type.h"

namespace Source {

ENGINE_ENUM(AppRatingTriggerType, DoubleRoom_Location1, DoubleRoom_Location2,
            PurchasingManagerOrNoAds, ConstructingLandmark);

// Stamped at each write of the statistics, so that analytics can tell sessions apart.
struct SessionEvent {
    void Describe(Fields& fields);

    DateTime EventTime;
};

struct GeneralStatistic {
    void Describe(Fields& fields);

    Shared<Source::SessionEvent> SessionEvent;
    int SessionCount = 0;
    DateTime SessionStartTime = DateTime::UtcNow();
    DateTime LastMoneyCollectTime = DateTime::UtcNow();
    List<AppRatingTriggerType> AppRatingTriggerUses;
    int AppRatingUsingCount = 0;
    bool AppRatingUsed = false;
    Map<std::string, DateTime> ActionTimeData;
    Map<std::string, bool> AvailableData;
    Map<UINotificationType, bool> UINotificationViewed;
    // These two quest counters gave way to `QuestAdditionalCountData`.
    Map<std::string, int> CollectVIPPatronDonationsCount;
    Map<std::string, int> StartX2VIPMarketingCampaignUsingCount;
    Map<std::string, int> IapPurchaseData; // older
    List<std::string> BundleExpiredData;   // older
    bool SfxMute = false;
    bool UiMute = false;
    bool MusicMute = false;
    bool IsUseCloudSave = false;
    std::string DeviceID;
    Map<std::string, std::string> GameConfigs;
    int EggOpenCount = 0;
    Map<DateTime, int> EggTotalOpenPerDay;
    Map<std::string, int> ChestPurchaseData; // older
    // Uptime, device clock and network clock at the last frame, in seconds.
    int EnvironmentTicks = 0;
    std::int64_t CurrentUnixTime = 0;
    std::int64_t CurrentNetworkTime = 0;
    List<std::string> EventsPurchases; // older
    int RewardedVideoCounter = 0;
    Map<std::string, int> QuestAdditionalCountData;
    bool IsGamePopupIDFARequestSuccess = false;
    bool IsAdvertiseTrackingEnabled = true;
    std::string IDFA = "00000000-0000-0000-0000-000000000000";
    std::optional<std::string> LastBuyID; // older
    std::int64_t LastCloudSyncUnixTime = 0;
    List<std::string> LastTenIaps; // older
    double AdRevenue = 0;
    int QuestBookCountPassed = 0;

    // Changes that wait for analytics, by source. Not saved.
    Map<std::string, float> SoftCurrencyChangeData;
};

} // namespace Source

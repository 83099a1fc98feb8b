#include "state/model/statistics/general_statistic.h"

#include "engine/data/codec.h"

namespace Source {

void SessionEvent::Describe(Fields& fields) { fields("EventTime", EventTime); }

void GeneralStatistic::Describe(Fields& fields) {
    fields("SessionEvent", SessionEvent);
    fields("SessionCount", SessionCount);
    fields("SessionStartTime", SessionStartTime);
    fields("LastMoneyCollectTime", LastMoneyCollectTime);
    fields("AppRatingTriggerUses", AppRatingTriggerUses);
    fields("AppRatingUsingCount", AppRatingUsingCount);
    fields("AppRatingUsed", AppRatingUsed);
    fields("ActionTimeData", ActionTimeData);
    fields("AvailableData", AvailableData);
    fields("UINotificationViewed", UINotificationViewed);
    fields("CollectVIPPatronDonationsCount", CollectVIPPatronDonationsCount);
    fields("StartX2VIPMarketingCampaignUsingCount", StartX2VIPMarketingCampaignUsingCount);
    fields("IapPurchaseData", IapPurchaseData);
    fields("BundleExpiredData", BundleExpiredData);
    fields("SfxMute", SfxMute);
    fields("UiMute", UiMute);
    fields("MusicMute", MusicMute);
    fields("IsUseCloudSave", IsUseCloudSave);
    fields("DeviceID", DeviceID);
    fields("GameConfigs", GameConfigs);
    fields("EggOpenCount", EggOpenCount);
    fields("EggTotalOpenPerDay", EggTotalOpenPerDay);
    fields("ChestPurchaseData", ChestPurchaseData);
    fields("EnvironmentTicks", EnvironmentTicks);
    fields("CurrentUnixTime", CurrentUnixTime);
    fields("CurrentNetworkTime", CurrentNetworkTime);
    fields("EventsPurchases", EventsPurchases);
    fields("RewardedVideoCounter", RewardedVideoCounter);
    fields("QuestAdditionalCountData", QuestAdditionalCountData);
    fields("IsGamePopupIDFARequestSuccess", IsGamePopupIDFARequestSuccess);
    fields("IsAdvertiseTrackingEnabled", IsAdvertiseTrackingEnabled);
    fields("IDFA", IDFA);
    fields("LastBuyID", LastBuyID);
    fields("LastCloudUnixTime", LastCloudSyncUnixTime);
    fields("LastTenIaps", LastTenIaps);
    fields("AdRevenue", AdRevenue);
    fields("QBCP", QuestBookCountPassed);
}

} // namespace Source

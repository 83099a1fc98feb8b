/*
 * Lists the members of both structs together with the keys under which they are stored, so a new
 * member is saved only once it is named here.
 */
#include "state/model/statistics/general_statistic.h"

#include "engine/data/codec.h"

namespace Source {

void SessionEvent::Describe(Fields& fields) { fields("EventTime", EventTime); }

void GeneralStatistic::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, SessionEvent, SessionCount, SessionStartTime, LastMoneyCollectTime,
                    AppRatingTriggerUses, AppRatingUsingCount, AppRatingUsed, ActionTimeData,
                    AvailableData, UINotificationViewed, CollectVIPPatronDonationsCount,
                    StartX2VIPMarketingCampaignUsingCount, IapPurchaseData, BundleExpiredData,
                    SfxMute, UiMute, MusicMute, IsUseCloudSave, DeviceID, GameConfigs, EggOpenCount,
                    EggTotalOpenPerDay, ChestPurchaseData, EnvironmentTicks, CurrentUnixTime);
    HARTHOLD_FIELDS(fields, CurrentNetworkTime, EventsPurchases, RewardedVideoCounter,
                    QuestAdditionalCountData, IsGamePopupIDFARequestSuccess,
                    IsAdvertiseTrackingEnabled, IDFA, LastBuyID);
    // Key and member name differ here, so the key is written out; a changed key would no longer
    // match the value in existing saves.
    fields("LastCloudUnixTime", LastCloudSyncUnixTime);
    HARTHOLD_FIELDS(fields, LastTenIaps, AdRevenue);
    // The stored key is the short text, so the member can be renamed without touching saves.
    fields("QBCP", QuestBookCountPassed);
}

} // namespace Source

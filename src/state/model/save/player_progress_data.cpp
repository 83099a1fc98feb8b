#include "state/model/save/player_progress_data.h"

#include "engine/data/codec.h"

namespace Source {

void SpecialOffersModel::Describe(Fields& fields) {
    fields("DoubleProfit", DoubleProfit);
    fields("ExtendedOfflineProfit", ExtendedOfflineProfit);
    fields("AdsOff", AdsOff);
    fields("Managers", Managers);
}

void GemPurchaseRecord::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Gems", Gems);
    fields("Source", Source);
}

void PlayerProgressData::Describe(Fields& fields) {
    fields("GameDayHours", GameDayHours);
    fields("UnixTime", UnixTime);
    fields("HardCurrency", HardCurrency);
    fields("Locations", Locations);
    fields("ActiveLocation", ActiveLocation);
    fields("QuestLog", QuestLog);
    fields("VipCampaignLeftTime", VipCampaignLeftTime);
    fields("SpecialOffers", SpecialOffers);
    fields("ActionEventUnixTime", ActionEventUnixTime);
    fields("Pets", Pets);
    fields("CompletedTutorModules", CompletedTutorModules);
    fields("UserID", UserID);
    fields("SaveVersion", SaveVersion);
    fields("PinataData", PinataData);
    fields("LastStampCard", LastStampCard);
    fields("LastAppVersion", LastAppVersion);
    fields("ExtraCoins", ExtraCoins);
    fields("ShopFreeItems", ShopFreeItems);
    fields("IsCheater", IsCheater);
    fields("InventoryItems", InventoryItems);
    fields("ActiveIapsModel", ActiveIapsModel);
    fields("OwnerPlayerID", OwnerPlayerID);
    fields("DeviceID", DeviceID);
    fields("EggSaveData", EggSaveData);
    fields("UnlockedVisitorSkins", UnlockedVisitorSkins);
    fields("AdsBonuses", AdsBonuses);
    fields("EnablePush", EnablePush);
    fields("TripleRewardsModels", TripleRewardsModels);
    fields("PiggyBankModel", PiggyBankModel);
    fields("CollectiblesModel", CollectiblesModel);
    fields("PrestigeLevel", PrestigeLevel);
    fields("LandmarkModels", LandmarkModels);
    fields("TLEModels", TLEModels);
    fields("SpecialCards", SpecialCards);
    fields("SubscriptionModel", SubscriptionModel);
    fields("SpinWheelModel", SpinWheelModel);
    fields("WeeklyOfferModel", WeeklyOfferModel);
    fields("SupervisorAssignations", SupervisorAssignations);
    fields("UnlockMergeInventorySlots", UnlockMergeInventorySlots);
    fields("UserSpeechBubbleInteractions", UserSpeechBubbleInteractions);
    fields("UserKeyValueProperty", UserKeyValueProperty);
    fields("EventLeaderboards", EventLeaderboards);
    fields("IsCrossPromoPassed", IsCrossPromoPassed);
    fields("ABTestGroups", ABTestGroups);
    fields("GPD", GamePassDatas);
    fields("GameDayMinutes", GameDayMinutes);
    fields("GemPurchases", GemPurchases);
    fields("GemChangesNotSent", GemChangesNotSent);
}

int PlayerProgressData::StarsOfAllLocations() const {
    return ToInt(Locations.Entries().Sum(
        [](const auto& location) { return static_cast<double>(location.Value->Stars); }));
}

} // namespace Source

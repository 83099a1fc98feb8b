#include "core/settings/gameplay_settings.h"

#include "engine/data/codec.h"

namespace Source {

void AISettings::Describe(Fields& fields) {
    fields("SleepInterval", SleepInterval);
    fields("ServiceQueueTimeoutMinutes", ServiceQueueTimeoutMinutes);
}

void GameplaySettings::Describe(Fields& fields) {
    fields("AiSettings", AiSettings);
    fields("GameTimeFactor", GameTimeFactor);
    fields("CharactersWalkSpeed", CharactersWalkSpeed);
    fields("GuestsSpawnIntervalMinutes", GuestsSpawnIntervalMinutes);
    fields("RichGuyStartSpawnTimeMinutes", RichGuyStartSpawnTimeMinutes);
    fields("RichGuyWaitingDurationRealSeconds", RichGuyWaitingDurationRealSeconds);
    fields("PetIdlePointLivingCount", PetIdlePointLivingCount);
    fields("GuestLivingDaysMinMax", GuestLivingDaysMinMax);
    fields("RoomsDirtyTime", RoomsDirtyTime);
    fields("PeriodicRewardIntervalSeconds", PeriodicRewardIntervalSeconds);
    fields("PeriodicRewardMult", PeriodicRewardMult);
    fields("MaxLocationStars", MaxLocationStars);
}

void HardOfferEconomy::Describe(Fields& fields) {
    fields("Type", Type);
    fields("HardCurrencyPrice", HardCurrencyPrice);
}

void EconomySettings::Describe(Fields& fields) {
    fields("StartLocationId", StartLocationId);
    fields("LocationOfflineIncomeRealSeconds", LocationOfflineIncomeRealSeconds);
    fields("OfflineIncomeWithManagerHours", OfflineIncomeWithManagerHours);
    fields("CheckinIncome", CheckinIncome);
    fields("CheckoutIncome", CheckoutIncome);
    fields("PassiveIncomeDivider", PassiveIncomeDivider);
    fields("AdsRewardResourceMult", AdsRewardResourceMult);
    fields("GuestsSpawnedByTaxiAds_Regular", GuestsSpawnedByTaxiAds_Regular);
    fields("GuestsSpawnedByTaxiAds_Event", GuestsSpawnedByTaxiAds_Event);
    fields("GuestsSpawnedByTaxiAds_EventCart", GuestsSpawnedByTaxiAds_EventCart);
    fields("VipCampaignEarningsBonusMult", VipCampaignEarningsBonusMult);
    fields("VipCampaignEarningsMaxSeconds", VipCampaignEarningsMaxSeconds);
    fields("DoubleProfitOfferBonusMult", DoubleProfitOfferBonusMult);
    fields("HardOffers", HardOffers);
    fields("LocationStarsDistribution", LocationStarsDistribution);
}

void TutorialSettings::Describe(Fields& fields) {
    fields("StartModule", StartModule);
    fields("Loc1EndModule", Loc1EndModule);
    fields("MentorsDictionary", MentorsDictionary);
}

HardOfferEconomy EconomySettings::GetHardOffer(Hard::HardOfferType type) const {
    return HardOffers.FirstOrDefault([type](const auto& offer) { return offer.Type == type; });
}

} // namespace Source

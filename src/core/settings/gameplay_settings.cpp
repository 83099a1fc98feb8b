/*
 * Passes the constants of the simulation, the economy and the tutorial to the codec, and finds the
 * price of a hard offer. A member that is missing from its Describe is not stored.
 */
#include "core/settings/gameplay_settings.h"

#include "engine/data/codec.h"

namespace Source {

// The timeout is in game minutes: at the default GameTimeFactor of 90, 15 of them pass in 10 real
// seconds.
void AISettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, SleepInterval, ServiceQueueTimeoutMinutes);
}

void GameplaySettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, AiSettings, GameTimeFactor, CharactersWalkSpeed,
                    GuestsSpawnIntervalMinutes, RichGuyStartSpawnTimeMinutes,
                    RichGuyWaitingDurationRealSeconds, PetIdlePointLivingCount,
                    GuestLivingDaysMinMax, RoomsDirtyTime, PeriodicRewardIntervalSeconds,
                    PeriodicRewardMult, MaxLocationStars);
}

void HardOfferEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Type, HardCurrencyPrice);
}

// The two offline limits differ in unit: the default 7200 is in seconds, which makes two hours,
// while the limit with managers is 10 hours.
void EconomySettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, StartLocationId, LocationOfflineIncomeRealSeconds,
                    OfflineIncomeWithManagerHours, CheckinIncome, CheckoutIncome,
                    PassiveIncomeDivider, AdsRewardResourceMult, GuestsSpawnedByTaxiAds_Regular,
                    GuestsSpawnedByTaxiAds_Event, GuestsSpawnedByTaxiAds_EventCart,
                    VipCampaignEarningsBonusMult, VipCampaignEarningsMaxSeconds,
                    DoubleProfitOfferBonusMult, HardOffers, LocationStarsDistribution);
}

void TutorialSettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, StartModule, Loc1EndModule, MentorsDictionary);
}

// Returns a copy of the first offer of that type. A missing offer comes back with a price of 0, so
// the price alone does not tell it from a free one.
HardOfferEconomy EconomySettings::GetHardOffer(Hard::HardOfferType type) const {
    return HardOffers.FirstOrDefault([type](const auto& offer) { return offer.Type == type; });
}

} // namespace Source

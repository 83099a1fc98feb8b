#include "state/model/balance/global_records.h"

#include "core/services/get.h"
#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"

namespace Source {

void CardRewardData::Describe(Fields& fields) {
    fields("Day", Day);
    fields("RewardArray", RewardArray);
    fields("IsCollected", IsCollected);
}

void ExtraCoinsData::Describe(Fields& fields) {
    fields("SpawnRate", SpawnRate);
    fields("MaximumAppearances", MaximumAppearances);
    fields("Profit", Profit);
    fields("MaxPerDay", MaxPerDay);
}

void EpicServiceData::Describe(Fields& fields) {
    fields("BonusMultiplier", BonusMultiplier);
    fields("LifetimeDuration", LifetimeDuration);
    fields("AvailablePercent", AvailablePercent);
}

void EpicSpenderData::Describe(Fields& fields) {
    fields("BonusMultiplier", BonusMultiplier);
    fields("SpawnPercent", SpawnPercent);
    fields("DefaultMaxEpicSpendersCount", DefaultMaxEpicSpendersCount);
}

void EggData::Describe(Fields& fields) {
    fields("EggSpawnDelay", EggSpawnDelay);
    fields("EggHoldTime", EggHoldTime);
    fields("EggOpeningDelay", EggOpeningDelay);
    fields("TotalShards", TotalShards);
}

void StarEconomyData::Describe(Fields& fields) {
    fields("LocationId", LocationId);
    fields("LocationStarsDistribution", LocationStarsDistribution);
}

void StarRelatedData::Describe(Fields& fields) {
    fields("StarAmount", StarAmount);
    fields("Rating", Rating);
}

void PrestigeStarRelatedData::Describe(Fields& fields) {
    fields("PrestigeLevel", PrestigeLevel);
    fields("StarRelatedData", StarRelatedData);
}

void LocationInvitationData::Describe(Fields& fields) {
    fields("LocationId", LocationId);
    fields("MentorType", MentorType);
    fields("MentorSpeech", MentorSpeech);
    fields("LocationIcon", LocationIcon);
    fields("PopupTitle", PopupTitle);
    fields("TravelDescription", TravelDescription);
}

void AdsBonusLevelEconomy::Describe(Fields& fields) {
    fields("Level", Level);
    fields("AdsCount", AdsCount);
    fields("MentorType", MentorType);
    fields("MentorEmotion", MentorEmotion);
    fields("LocKey_Level", LocKey_Level);
    fields("LocKey_Speech", LocKey_Speech);
    fields("Reward", Reward);
}

void AdsBonusEconomy::Describe(Fields& fields) {
    fields("AdsBonusType", AdsBonusType);
    fields("LocationType", LocationType);
    fields("OfferTypes", OfferTypes);
    fields("Levels", Levels);
}

void ManagerTypeLocationsTypeDictionary::Describe(Fields& fields) {
    fields("ManagerOfferType", ManagerOfferType);
    fields("ManagerOfferBonusType", ManagerOfferBonusType);
    fields("LocationTypes", LocationTypes);
}

void TripleRewardsCardPartEconomy::Describe(Fields& fields) {
    fields("PartID", PartID);
    fields("Reward", Reward);
    fields("Price", Price);
}

void TripleRewardsCardEconomy::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Time", Time);
    fields("Stars", Stars);
    fields("Parts", Parts);
}

void EventSupervisorData::Describe(Fields& fields) {
    fields("CardName", CardName);
    fields("WeekIndex", WeekIndex);
    fields("EventLocationType", EventLocationType);
}

QuestGuestData LocationInvitationData::GetQuestBookData() const {
    const IconSettings& icons = *Get::Settings().IconSettings;
    return {.Icon = IconOf(icons.QuestBookGuestIcons, NameOf(MentorType)),
            .InvitationIcon = IconOf(icons.QuestBookLocationIcons, LocationIcon),
            .IconBackColorHash = "#879A5D",
            .NameLocPair = {NameOf(MentorType), ESheet::Characters},
            .SpeechLocPair = {MentorSpeech, ESheet::Questbook}};
}

} // namespace Source

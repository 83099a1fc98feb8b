/*
 * Describes the fields of the rows that make up the game-wide tables, and turns a location's
 * invitation into the guest entry of the quest book. Rows may hold further rows, such as the parts
 * of a triple rewards card or the levels of an ads bonus, and those have a Describe of their own.
 */
#include "state/model/balance/global_records.h"

#include "core/services/get.h"
#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"

namespace Source {

void CardRewardData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Day, RewardArray, IsCollected);
}

void ExtraCoinsData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, SpawnRate, MaximumAppearances, Profit, MaxPerDay);
}

void EpicServiceData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, BonusMultiplier, LifetimeDuration, AvailablePercent);
}

void EpicSpenderData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, BonusMultiplier, SpawnPercent, DefaultMaxEpicSpendersCount);
}

void EggData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, EggSpawnDelay, EggHoldTime, EggOpeningDelay, TotalShards);
}

void StarEconomyData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LocationId, LocationStarsDistribution);
}

void StarRelatedData::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, StarAmount, Rating); }

// The star rows are nested under their prestige level, so the same number of stars can have
// another rating at another level.
void PrestigeStarRelatedData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, PrestigeLevel, StarRelatedData);
}

void LocationInvitationData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LocationId, MentorType, MentorSpeech, LocationIcon, PopupTitle,
                    TravelDescription);
}

void AdsBonusLevelEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Level, AdsCount, MentorType, MentorEmotion, LocKey_Level, LocKey_Speech,
                    Reward);
}

void AdsBonusEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, AdsBonusType, LocationType, OfferTypes, Levels);
}

void ManagerTypeLocationsTypeDictionary::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ManagerOfferType, ManagerOfferBonusType, LocationTypes);
}

void TripleRewardsCardPartEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, PartID, Reward, Price);
}

void TripleRewardsCardEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Id, Time, Stars, Parts);
}

void EventSupervisorData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, CardName, WeekIndex, EventLocationType);
}

// The name of the mentor type serves twice, as the key of the guest's icon and as the key of the
// guest's name in the Characters sheet, so renaming a mentor type affects both. The speech is
// looked up in the Questbook sheet instead. The settings must be available when this is called,
// since the icons come from there.
QuestGuestData LocationInvitationData::GetQuestBookData() const {
    const IconSettings& icons = *Get::Settings().IconSettings;
    return {.Icon = IconOf(icons.QuestBookGuestIcons, NameOf(MentorType)),
            .InvitationIcon = IconOf(icons.QuestBookLocationIcons, LocationIcon),
            .IconBackColorHash = "#879A5D",
            .NameLocPair = {NameOf(MentorType), ESheet::Characters},
            .SpeechLocPair = {MentorSpeech, ESheet::Questbook}};
}

} // namespace Source

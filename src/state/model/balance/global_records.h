// The rows of the game-wide balance tables.
#pragma once

#include "features/model/ads_bonus_type.h"
#include "quests/model/quest_data.h"
#include "services/model/ads_offer_type.h"
#include "world/model/location_type.h"

namespace Source {

// A day of the stamp card.
struct CardRewardData {
    void Describe(Fields& fields);

    int Day = 0;
    Shared<Source::RewardArray> RewardArray = Make<Source::RewardArray>();
    bool IsCollected = false;
};

struct ExtraCoinsData {
    void Describe(Fields& fields);

    float SpawnRate = 0;
    int MaximumAppearances = 0;
    float Profit = 0;
    int MaxPerDay = 0;
};

struct EpicServiceData {
    void Describe(Fields& fields);

    float BonusMultiplier = 0;
    // Seconds between two selections of spots.
    float LifetimeDuration = 0;
    // The share of the eligible spots that is selected.
    float AvailablePercent = 0;
};

struct EpicSpenderData {
    void Describe(Fields& fields);

    float BonusMultiplier = 0;
    float SpawnPercent = 0;
    // A location's constant "MaxEpicSpendersCount" overrides it.
    int DefaultMaxEpicSpendersCount = 0;
};

struct EggData {
    void Describe(Fields& fields);

    int EggSpawnDelay = 0;
    int EggHoldTime = 0;
    int EggOpeningDelay = 0;
    // The least and the most.
    Vec2 TotalShards;
};

struct StarEconomyData {
    void Describe(Fields& fields);

    std::string LocationId;
    // For each star, the share of the location's upgrade progress at which it is reached.
    List<float> LocationStarsDistribution{0.1f, 0.3f, 0.48f, 0.71f, 1.0f};
};

struct StarRelatedData {
    void Describe(Fields& fields);

    int StarAmount = 0;
    float Rating = 0;
};

struct PrestigeStarRelatedData {
    void Describe(Fields& fields);

    int PrestigeLevel = 0;
    List<Source::StarRelatedData> StarRelatedData;
};

struct LocationInvitationData {
    void Describe(Fields& fields);
    QuestGuestData GetQuestBookData() const;

    std::string LocationId;
    Source::MentorType MentorType{};
    std::string MentorSpeech;
    std::string LocationIcon;
    std::string PopupTitle;
    std::string TravelDescription;
};

struct AdsBonusLevelEconomy {
    void Describe(Fields& fields);

    int Level = 0;
    int AdsCount = 0;
    Source::MentorType MentorType{};
    MentorEmotions MentorEmotion{};
    std::string LocKey_Level;
    std::string LocKey_Speech;
    Shared<RewardArray> Reward = Make<RewardArray>();
};

// The rewards for watching ads of some offers in a row.
struct AdsBonusEconomy {
    void Describe(Fields& fields);

    Source::AdsBonusType AdsBonusType{};
    Source::LocationType LocationType{};
    List<AdsOfferType> OfferTypes;
    List<Shared<AdsBonusLevelEconomy>> Levels;
};

// In which kinds of location a paid manager works.
struct ManagerTypeLocationsTypeDictionary {
    void Describe(Fields& fields);

    Source::ManagerOfferType ManagerOfferType{};
    Source::ManagerOfferBonusType ManagerOfferBonusType{};
    List<LocationType> LocationTypes;
};

struct TripleRewardsCardPartEconomy {
    void Describe(Fields& fields);
    bool IsFree() const { return Price == 0; }

    std::string PartID;
    Shared<RewardArray> Reward = Make<RewardArray>();
    float Price = 0;
};

struct TripleRewardsCardEconomy {
    void Describe(Fields& fields);

    std::string Id;
    int Time = 0;
    int Stars = 0;
    List<Shared<TripleRewardsCardPartEconomy>> Parts;
};

struct EventSupervisorData {
    void Describe(Fields& fields);

    std::string CardName;
    int WeekIndex = 0;
    LocationType EventLocationType{};
};

} // namespace Source

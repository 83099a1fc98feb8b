// The constants of the simulation, the economy and the tutorial.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "quests/model/mentor_type.h"
#include "shop/model/hard_offer_type.h"
#include "world/model/game_day_time.h"
#include "world/model/interactable_types.h"

namespace Source {

struct AISettings {
    GameDayTimeInterval SleepInterval{{0, 0}, {8, 0}};
    // Game minutes that a guest waits in a service queue.
    float ServiceQueueTimeoutMinutes = 15;

    void Describe(Fields& fields);
};

class GameplaySettings : public Asset {
public:
    void Describe(Fields& fields) override;

    using InteractionTypeFloatDictionary =
        SerializableDictionary<InteractableObjectActionType, float>;

    AISettings AiSettings;
    // Game seconds in a real second.
    float GameTimeFactor = 90;
    float CharactersWalkSpeed = 5;
    // Least (x) and most (y).
    Vec2Int GuestsSpawnIntervalMinutes{20, 30};
    int RichGuyStartSpawnTimeMinutes = 25;
    int RichGuyWaitingDurationRealSeconds = 60;
    // A pet leaves once it has visited more idle points than this.
    int PetIdlePointLivingCount = 3;
    Vec2Int GuestLivingDaysMinMax{1, 2};
    GameDayTime RoomsDirtyTime;
    int PeriodicRewardIntervalSeconds = 200;
    float PeriodicRewardMult = 1;
    int MaxLocationStars = 5;
};

struct HardOfferEconomy {
    Hard::HardOfferType Type{};
    float HardCurrencyPrice = 0;

    void Describe(Fields& fields);
};

class EconomySettings : public Asset {
public:
    void Describe(Fields& fields) override;

    // An empty record when there is no such offer.
    HardOfferEconomy GetHardOffer(Hard::HardOfferType type) const;

    std::string StartLocationId = "Location0";
    // How much time away is paid for, without and with managers.
    int LocationOfflineIncomeRealSeconds = 7200;
    int OfflineIncomeWithManagerHours = 10;
    float CheckinIncome = 10;
    float CheckoutIncome = 10;
    // Turns the income stat of a room or a parking into income per game hour.
    float PassiveIncomeDivider = 24;

    float AdsRewardResourceMult = 5;
    int GuestsSpawnedByTaxiAds_Regular = 3;
    int GuestsSpawnedByTaxiAds_Event = 5;
    int GuestsSpawnedByTaxiAds_EventCart = 4;
    float VipCampaignEarningsBonusMult = 1;
    float VipCampaignEarningsMaxSeconds = 7200;
    float DoubleProfitOfferBonusMult = 1;
    List<HardOfferEconomy> HardOffers;

    // The star thresholds of locations that have none of their own.
    List<float> LocationStarsDistribution{0.1f, 0.3f, 0.48f, 0.71f, 1.0f};
};

using LocationMentorsDictionary = SerializableDictionary<std::string, MentorType>;

class TutorialSettings : public Asset {
public:
    void Describe(Fields& fields) override;

    // The module that starts a new game.
    std::string StartModule;
    std::string Loc1EndModule;
    // Who speaks in each location's dialogues, by location id.
    LocationMentorsDictionary MentorsDictionary;
};

} // namespace Source

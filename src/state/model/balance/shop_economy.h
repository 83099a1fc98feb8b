// The balance assets of what is sold: the catalogue, the weekly offers and the subscriptions.
#pragma once

#include "shop/model/subscription_bonus_type.h"
#include "state/model/balance/economy_file.h"
#include "state/model/rewards/reward_array.h"
#include "world/model/location_type.h"

namespace Source {

struct IAPItemInfo;

ENGINE_ENUM(ProductType, Consumable, NonConsumable, Subscription);

ENGINE_ENUM(BundleType, Regular, TimeLimited, Gem, Manager, OneTime, TripleRewardsCard, CustomView,
            TimeLimitedNoForced, Subscription, PopupBundle, WeeklyOffer, MergeEvent,
            MergeEventTimeLimited);

ENGINE_ENUM(OpenConditionType, Nope, MoreTime, LessTime, Progress, Payer, Delay, ExpiredBundleID,
            PurchasedIap, ManagerBought, TriggerChest, OpenNewLocation, GemBoughtCount,
            FirstEventLocationEnter, PurchasedService, BundleGroupViewId, BundleGroupPriority,
            AdsVideoWatchedCount, MoreDayThan, Day, RWMoreDayThan, SpecialEventStarted,
            TutorialModuleCompleted, MoreThanXSessionsOnQuestbook);

ENGINE_ENUM(CloseConditionType, Nope, Time, BundlePurchaseCount, PurchasedIap, ManagerBought,
            EventPurchasedIap, PurchasedService);

// In the data, the "C" of "Condition" in the keys of these records and of their lists is the
// Cyrillic letter U+0421.
struct OpenCondition {
    void Describe(Fields& fields);

    Source::OpenConditionType OpenConditionType{};
    std::string ConditionParam;
};

struct CloseCondition {
    void Describe(Fields& fields);

    Source::CloseConditionType CloseConditionType{};
    std::string ConditionParam;
};

struct IapEconomyData {
    void Describe(Fields& fields);

    int Id = 0;
    std::string StoreId;
    std::string CustomStoreId;
    std::string AdjustId;
    // For a subscription, the store service sets it while the game runs.
    bool IsActive = false;
    Source::ProductType ProductType{};
    Source::BundleType BundleType{};
    List<OpenCondition> OpenConditions;
    List<CloseCondition> CloseConditions;
    Shared<RewardArray> Reward = Make<RewardArray>();
    float Price = 0;
    std::string PromotionText;
    Source::LocationType LocationType{};
};

class ShopEconomy : public EconomyFile {
public:
    void Describe(Fields& fields) override;
    List<Shared<IAPItemInfo>> GetAllItems() const;

    List<Shared<IapEconomyData>> IapsEconomy;
};

struct WeeklyOfferData {
    void Describe(Fields& fields);

    std::string Id;
    float Price = 0;
    float RegularPrice = 0;
    float Discount = 0;
    // The `StoreId` of the product behind the offer.
    std::string IapId;
    // The start of the first period, as a US English date. Empty for an offer that never runs.
    std::string GlobalStartTime;
    int SecondsToStart = 0;
    int IntervalDays = 0;
    // In seconds.
    int Duration = 0;
    Shared<Source::RewardArray> RewardArray = Make<Source::RewardArray>();
};

class WeeklyOffersEconomy : public EconomyFile {
public:
    void Describe(Fields& fields) override;

    List<Shared<Source::WeeklyOfferData>> WeeklyOfferData;
};

struct SubscriptionBonus {
    void Describe(Fields& fields);

    Source::SubscriptionBonusType SubscriptionBonusType{};
    std::string Param;
    float Value = 0;
};

struct SubscriptionData {
    void Describe(Fields& fields);

    int Index = 0;
    // The product's id.
    std::string Id;
    List<Shared<SubscriptionBonus>> SubscriptionBonuses;
};

class SubscriptionsEconomy : public EconomyFile {
public:
    void Describe(Fields& fields) override;

    List<Shared<Source::SubscriptionData>> SubscriptionData;
};

} // namespace Source

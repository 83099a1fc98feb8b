// Facts and requests about the shop, its bundles and its offers.
#pragma once

#include "core/events/event_base.h"

namespace Source {

struct ActiveIapModel;
struct DailyIncomeBoostEconomyData;
struct IAPItemInfo;
struct RewardArray;
struct WeeklyOfferData;

struct EventOpenShop : EventBase {
    std::string OpensFrom;
};

struct EventBundlesUpdated : EventBase {};

struct EventBundleShowed : EventBase {
    Shared<ActiveIapModel> BundleModel;
};

struct EventBundleSkiped : EventBase {
    Shared<ActiveIapModel> BundleModel;
};

// Asks to open again a bundle that was shown before.
struct EventOpenedShowedBundle : EventBase {
    std::string StoreId;
};

// Bundle windows need no longer be held back.
struct EventUnlockBundleViewService : EventBase {};

// The action runs after a successful purchase.
struct EventRequestPurchaseIapItem : EventBase {
    std::string ItemId;
    Action<> AdditionalAction;
};

struct EventShopItemPurchased : EventBase {
    Shared<IAPItemInfo> Item;
    std::string LocalizedTitle;
};

struct EventRequestRestorePurchases : EventBase {};

struct EventPurchaseRestoreResult : EventBase {
    bool Success = false;
};

struct EventWeeklyOffersUpdated : EventBase {};

// Asks the weekly offers to work out again which of them are on sale.
struct EventWeeklyOfferUpdate : EventBase {};

// Asks to buy a weekly offer with gems; `AnalyticsKey` tags the spending.
struct EventWeeklyOfferPurchase : EventBase {
    Shared<Source::WeeklyOfferData> WeeklyOfferData;
    std::string AnalyticsKey;
};

struct EventRequestClaimShopFreeItem : EventBase {
    std::string StoreId;
    Shared<RewardArray> Reward;
};

struct EventRequestShopFreeOffer : EventBase {};

struct EventRequestPurchaseDailyBoost : EventBase {
    Shared<DailyIncomeBoostEconomyData> Data;
};

struct EventRequestTripleOfflineIncomeOffer : EventBase {};

struct EventClaimStampCard : EventBase {};

struct EventOpenTripleRewardsCard : EventBase {
    std::string Id;
};

struct EventTripleRewardsCardUseAction : EventBase {
    std::string Id;
    std::string Step;
};

} // namespace Source

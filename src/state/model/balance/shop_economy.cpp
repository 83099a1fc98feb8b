/*
 * Maps the catalogue, the weekly offers and the subscriptions to the keys of their data, and wraps
 * catalogue rows for the shop. Each asset class describes the part it shares with EconomyFile
 * first, then its one table.
 */
#include "state/model/balance/shop_economy.h"

#include "engine/data/codec.h"
#include "shop/model/iap_item_info.h"

namespace Source {

void OpenCondition::Describe(Fields& fields) {
    // The key is spelled out by hand, with an escape that makes the Cyrillic letter visible. A
    // Latin C looks the same but names a different key.
    fields("Open\u0421onditionType", OpenConditionType);
    fields("\u0421onditionParam", ConditionParam);
}

void CloseCondition::Describe(Fields& fields) {
    fields("Close\u0421onditionType", CloseConditionType);
    fields("\u0421onditionParam", ConditionParam);
}

void IapEconomyData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Id, StoreId, CustomStoreId, AdjustId, IsActive, ProductType,
                    BundleType);
    // These two keys differ from the member names, so they interrupt the field list, which resumes
    // below in the order of declaration.
    fields("Open\u0421onditions", OpenConditions);
    fields("Close\u0421onditions", CloseConditions);
    HARTHOLD_FIELDS(fields, Reward, Price, PromotionText, LocationType);
}

void ShopEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("IapsEconomy", IapsEconomy);
}

void WeeklyOfferData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Id, Price, RegularPrice, Discount, IapId, GlobalStartTime,
                    SecondsToStart, IntervalDays, Duration, RewardArray);
}

void WeeklyOffersEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("WeeklyOfferData", WeeklyOfferData);
}

void SubscriptionBonus::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, SubscriptionBonusType, Param, Value);
}

void SubscriptionData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Index, Id, SubscriptionBonuses);
}

void SubscriptionsEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("SubscriptionData", SubscriptionData);
}

// Wraps every row in table order, inactive ones included, so callers that want only active
// products must filter.
List<Shared<IAPItemInfo>> ShopEconomy::GetAllItems() const {
    return IapsEconomy.Select([](const auto& item) { return Make<IAPItemInfo>(item); });
}

} // namespace Source

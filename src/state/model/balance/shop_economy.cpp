#include "state/model/balance/shop_economy.h"

#include "engine/data/codec.h"
#include "shop/model/iap_item_info.h"

namespace Source {

void OpenCondition::Describe(Fields& fields) {
    fields("Open\u0421onditionType", OpenConditionType);
    fields("\u0421onditionParam", ConditionParam);
}

void CloseCondition::Describe(Fields& fields) {
    fields("Close\u0421onditionType", CloseConditionType);
    fields("\u0421onditionParam", ConditionParam);
}

void IapEconomyData::Describe(Fields& fields) {
    fields("Id", Id);
    fields("StoreId", StoreId);
    fields("CustomStoreId", CustomStoreId);
    fields("AdjustId", AdjustId);
    fields("IsActive", IsActive);
    fields("ProductType", ProductType);
    fields("BundleType", BundleType);
    fields("Open\u0421onditions", OpenConditions);
    fields("Close\u0421onditions", CloseConditions);
    fields("Reward", Reward);
    fields("Price", Price);
    fields("PromotionText", PromotionText);
    fields("LocationType", LocationType);
}

void ShopEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("IapsEconomy", IapsEconomy);
}

void WeeklyOfferData::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Price", Price);
    fields("RegularPrice", RegularPrice);
    fields("Discount", Discount);
    fields("IapId", IapId);
    fields("GlobalStartTime", GlobalStartTime);
    fields("SecondsToStart", SecondsToStart);
    fields("IntervalDays", IntervalDays);
    fields("Duration", Duration);
    fields("RewardArray", RewardArray);
}

void WeeklyOffersEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("WeeklyOfferData", WeeklyOfferData);
}

void SubscriptionBonus::Describe(Fields& fields) {
    fields("SubscriptionBonusType", SubscriptionBonusType);
    fields("Param", Param);
    fields("Value", Value);
}

void SubscriptionData::Describe(Fields& fields) {
    fields("Index", Index);
    fields("Id", Id);
    fields("SubscriptionBonuses", SubscriptionBonuses);
}

void SubscriptionsEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("SubscriptionData", SubscriptionData);
}

List<Shared<IAPItemInfo>> ShopEconomy::GetAllItems() const {
    return IapsEconomy.Select([](const auto& item) { return Make<IAPItemInfo>(item); });
}

} // namespace Source

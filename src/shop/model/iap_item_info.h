// One product of the catalogue: its balance record, and its price as the store names it.
#pragma once

#include "engine/data/media.h"
#include "state/model/balance/shop_economy.h"

namespace Source {

struct IAPItemInfo {
    explicit IAPItemInfo(Shared<IapEconomyData> item);

    const std::string& StoreId() const { return _item->StoreId; }
    const std::string& CustomStoreId() const { return _item->CustomStoreId; }
    const std::string& AdjustId() const { return _item->AdjustId; }
    ProductType GetProductType() const { return _item->ProductType; }
    BundleType GetBundleType() const { return _item->BundleType; }
    float Price() const { return _item->Price; }
    const Shared<RewardArray>& GetRewardArray() const { return _item->Reward; }
    std::string LocalizePriceWithCurrencyCode() const;

    // The reference price, until the store has answered.
    float LocalizePrice;
    std::string CurrencyCode = "$";
    Sprite Icon;

private:
    Shared<IapEconomyData> _item;
};

} // namespace Source

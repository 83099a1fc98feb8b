#include "merge/model/merge_shop_item_model.h"

#include "engine/data/codec.h"

namespace Source {

void MergeShopItemModel::Describe(Fields& fields) {
    fields("MergeElementType", MergeElementType);
    fields("ItemType", ItemType);
    fields("ShopItemTier", ShopItemTier);
    fields("Level", Level);
    fields("ItemExpiredTime", ItemExpiredTime);
    fields("BuyCount", BuyCount);
}

} // namespace Source

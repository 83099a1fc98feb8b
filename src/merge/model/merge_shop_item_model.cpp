/*
 * Names the saved fields of a shop item, including its expiry time and purchase count.
 */
#include "merge/model/merge_shop_item_model.h"

#include "engine/data/codec.h"

namespace Source {

void MergeShopItemModel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, MergeElementType, ItemType, ShopItemTier, Level, ItemExpiredTime,
                    BuyCount);
}

} // namespace Source

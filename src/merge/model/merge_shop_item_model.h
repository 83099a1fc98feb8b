// One item of the merge board's shop, as the board's save keeps it.
#pragma once

#include "merge/model/merge_element_type.h"

namespace Source {

ENGINE_ENUM(ShopItemTier, Tier1, Tier2, Tier3);

struct MergeShopItemModel {
    void Describe(Fields& fields);

    Source::MergeElementType MergeElementType{};
    std::optional<std::string> ItemType;
    Source::ShopItemTier ShopItemTier{};
    int Level = 0;
    // Unix seconds.
    int ItemExpiredTime = 0;
    int BuyCount = 0;
};

} // namespace Source

// The merge shop's offers as its window shows them.
#pragma once

#include "core/events/event_base.h"
#include "merge/model/merge_element_type.h"
#include "merge/model/merge_reward_entity.h"
#include "merge/model/merge_shop_item_model.h"

namespace Source {

// One offer of a board piece. Two offers are the same when kind, sub-type, level and tier are.
struct MergeShopItemViewOrigin {
    Source::MergeElementType MergeElementType{};
    // Purchases left.
    int BuyCount = 0;
    int Price = 0;
    int Level = 0;
    // The name of the piece's sub-type value.
    std::string ItemType;
    Source::ShopItemTier ShopItemTier{};
    // The balance record's own.
    Shared<MergeRewardArray> RewardArray;
};

struct MergeChestViewOrigin {
    int Price = 0;
    MergeChestType ChestType{};
    Shared<MergeRewardArray> RewardArray;
};

struct MergeRefreshWindowArgs {
    int PurchaseCost = 0;
};

// A piece offer's buy button. View bus.
struct EventMergeItemPurchased : EventBase {
    Shared<MergeShopItemViewOrigin> ViewOrigin;
};

// A chest offer's buy button. View bus.
struct EventMergeChestPurchased : EventBase {
    Shared<MergeChestViewOrigin> ViewOrigin;
};

} // namespace Source

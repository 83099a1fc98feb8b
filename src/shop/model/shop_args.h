// What the shop window is opened with: the daily boosts on offer, and whether each group can be
// bought today.
#pragma once

#include "shop/model/daily_boost_economy_data.h"

namespace Source {

template <class T> struct DailyBoostShopData {
    bool IsAvailable = false;
    List<Shared<T>> Array;
};

struct ShopArgs {
    DailyBoostShopData<DailyIncomeBoostEconomyData> DataIncomeBoost;
    // By group, in the order in which the groups first appear in the balance.
    Map<std::string, DailyBoostShopData<DailyResourceBoostEconomyData>> DataResourceBoostDictionary;
};

} // namespace Source

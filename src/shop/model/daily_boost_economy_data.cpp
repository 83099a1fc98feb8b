#include "shop/model/daily_boost_economy_data.h"

#include "engine/data/codec.h"

namespace Source {

void DailyIncomeBoostEconomyData::Describe(Fields& fields) {
    fields("GroupID", GroupID);
    fields("Price", Price);
    fields("RewardArray", RewardArray);
}

void DailyResourceBoostEconomyData::Describe(Fields& fields) {
    DailyIncomeBoostEconomyData::Describe(fields);
    fields("ResourceType", ResourceType);
    fields("LocationType", LocationType);
}

} // namespace Source

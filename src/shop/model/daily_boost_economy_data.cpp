/*
 * Lists the fields of each boost record for the codec; the resource boost adds two to the
 * inherited three.
 */
#include "shop/model/daily_boost_economy_data.h"

#include "engine/data/codec.h"

namespace Source {

void DailyIncomeBoostEconomyData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, GroupID, Price, RewardArray);
}

void DailyResourceBoostEconomyData::Describe(Fields& fields) {
    DailyIncomeBoostEconomyData::Describe(fields);
    HARTHOLD_FIELDS(fields, ResourceType, LocationType);
}

} // namespace Source

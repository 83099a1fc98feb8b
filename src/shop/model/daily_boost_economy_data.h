// The balance records of the daily boosts: some time of income or production, for hard currency.
#pragma once

#include "state/model/rewards/reward_array.h"
#include "world/model/location_type.h"

namespace Source {

struct DailyIncomeBoostEconomyData : Described {
    void Describe(Fields& fields) override;

    std::string GroupID;
    int Price = 0;
    Shared<Source::RewardArray> RewardArray = Make<Source::RewardArray>();
};

struct DailyResourceBoostEconomyData : DailyIncomeBoostEconomyData {
    void Describe(Fields& fields) override;

    Source::ResourceType ResourceType{};
    Source::LocationType LocationType{};
};

} // namespace Source

// The average income and spending of the current location, per game day.
#pragma once

#include "state/model/currency_type.h"
#include "world/model/building_types.h"

namespace Source {

struct ViewAverageEconomics {
    float RoomsIncomePerDay = 0;
    float ServicesIncomePerDay = 0;
    float ParkingIncomePerDay = 0;
    float SalarySpendingPerDay = 0;
    float DailyBalance = 0;
    Map<BuildingServiceType, float> SeparateServicesIncomePerDay;
    Map<ResourceType, float> ResourcesIncomePerDay;
};

} // namespace Source

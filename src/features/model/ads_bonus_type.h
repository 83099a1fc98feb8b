// The counters of consecutively watched videos: one for each offer and kind of location.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(AdsBonusType, Regular_RichGuy = 0, Regular_VipCampaign = 1, Regular_SkipNight = 2,
            Regular_CleanRooms = 3, Regular_Taxi = 4, Brewery_VipCampaign = 5,
            Brewery_SkipNight = 6, Brewery_Taxi = 7, Brewery_TaxiCarts = 8,
            Brewery_ImportResource = 9, Fishing_ImportResource = 10, Fishing_Taxi = 11,
            Fishing_SkipNight = 12, Fishing_VipCampaign = 13, Fishing_RichGuy = 14,
            Chocolate_VipCampaign = 15, Chocolate_SkipNight = 16, Chocolate_Taxi = 17,
            Chocolate_TaxiCarts = 18, Chocolate_ImportResource = 19, Wizardry_VipCampaign = 20,
            Wizardry_SkipNight = 21, Wizardry_Taxi = 22, Wizardry_CleanRooms = 23,
            Wizardry_RichGuy = 24);

} // namespace Source

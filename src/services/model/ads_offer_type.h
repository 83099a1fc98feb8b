// What a rewarded video pays for.
#pragma once

#include "core/prelude.h"

namespace Source {

// Analytics builds event names from these names, so renaming one changes what is reported.
// CleanRooms, being 0, is also what a value-initialized offer holds.
ENGINE_ENUM(AdsOfferType, CleanRooms = 0, RichGuy = 1, SkipNight = 2, Taxi = 3, VipCampaign = 4,
            OfflineIncomeX2 = 5, RemoveNegativeProfit = 6, TaxiEventGuest = 7, TaxiEventCart = 8,
            ImportResource = 9, TripleRewardCard = 10, MergeEnergy = 11, RefreshMergeShop = 12,
            MergeBubbleUnlock = 13, LandmarkSkip = 14, SpinWheel = 15);

} // namespace Source

// An advertising campaign of the inn. No rule reads it.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(AdsCampaignType, Posters = 1, Herald, FreeFood, MagicAttraction);

struct GameplayAdsCampaignEconomy {
    int SpendingPerHourWithPetBonus() const {
        return ToInt((1 - AdvertisementPetBonus) * static_cast<float>(SpendingPerHour));
    }

    AdsCampaignType Id{};
    int SpendingPerHour = 0;
    float VisitorBonus = 0;
    int PurchasePrice = 0;
    float AdvertisementPetBonus = 0;
};

} // namespace Source

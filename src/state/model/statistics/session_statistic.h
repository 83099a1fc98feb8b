// What is counted and remembered for one run of the game. Never saved.
#pragma once

#include "core/prelude.h"

namespace Source {

class CardViewOrigin;

ENGINE_ENUM(EventOpenFromEnum, Load, TravelWindow, EventWindow);

struct SessionStatistic {
    float StartCurrencySoft = 0;
    DateTime AdvertismentEnterTime = DateTime::UtcNow();
    DateTime PetOpenTime = DateTime::UtcNow();
    DateTime EventWindowOpenTime = DateTime::UtcNow();
    List<std::string> ShopPurchasedItems;
    DateTime Rate_us_Open;
    DateTime StampCardOpen;
    // The version that last ran with the save, by which migrations are chosen.
    std::string LastAppVersion;
    bool IsNewUser = false;
    EventOpenFromEnum EventOpenFrom = EventOpenFromEnum::Load;
    List<Shared<CardViewOrigin>> NewPets;
    Map<std::string, int> BundleDelayArray;
};

} // namespace Source

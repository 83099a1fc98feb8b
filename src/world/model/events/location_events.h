// Facts and requests about the boot, the locations and their stars.
#pragma once

#include "core/events/event_base.h"

namespace Source {

class LocationEconomy;
class LocationView;
struct LocationInfo;
struct LocationModel;

// The boot has finished and the loading window is hidden.
struct EventGameStart : EventBase {};

struct EventLoadingScreenShowed : EventBase {};

// Sent in time slices.
struct EventLocationLoaded : EventBase {
    std::string Id;
    Shared<LocationEconomy> Economy;
    Handle<LocationView> View;
    Shared<LocationModel> Model;
    Shared<LocationInfo> Info;
};

struct EventLocationUnloaded : EventBase {
    std::string Id;
};

struct EventLocationBuildingsLoaded : EventBase {};

struct EventRequestLocationPurchase : EventBase {
    std::string LocationId;
};

struct EventLocationPurchased : EventBase {
    std::string LocationId;
};

struct EventRequestLocationTravel : EventBase {
    std::string LocationId;
};

struct EventLocationTravel : EventBase {
    std::string FromLocationId;
    std::string ToLocationId;
};

struct EventLocationStarsChanged : EventBase {
    std::string LocationId;
    int StarsAmount = 0;
};

struct EventGlobalStarsChanged : EventBase {
    int Stars = 0;
};

// The current location has reached its last star.
struct EventLocationCompleted : EventBase {
    std::string LocationId;
};

// Full-screen features switch the world off while they cover it.
struct EventModifyGameplayScene : EventBase {
    bool EnableGameCamera = false;
    bool EnableGlobalLight = false;
    bool EnableLocationPostProcess = false;
};

} // namespace Source

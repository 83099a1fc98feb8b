// Facts and requests of the HUD and the management screens.
#pragma once

#include "cards/model/card_type.h"
#include "core/events/event_base.h"
#include "state/model/currency_type.h"

namespace Source {

// `Duration` is in seconds.
struct EventRequestIncomeWorldAnimation : EventBase {
    Vec3 Position;
    float Amount = 0;
    float Duration = 1;
};

struct EventRequestFishCatchIncomeWorldAnimation : EventBase {
    Source::ResourceType ResourceType{};
    Vec3 Position;
    float Amount = 0;
    float Duration = 1;
    std::string CollectibleId;
    Source::RarityType RarityType{};
};

struct EventNewStarBonusClaimed : EventBase {};

// The star effect has ended.
struct EventUpdateViewStars : EventBase {};

struct EventRequestShowLogViewer : EventBase {};

struct EventTryChangeSignInStatus : EventBase {};

} // namespace Source

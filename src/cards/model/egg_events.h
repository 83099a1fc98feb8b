// Facts and requests about the egg.
#pragma once

#include "cards/model/egg_opening_states.h"
#include "core/events/event_base.h"

namespace Source {

class EggView;

// The player asks for the egg window: a tap on the egg, or the egg button.
struct EventEggShowPopup : EventBase {};

// What the egg window has counted so far: the seconds held and the taps.
struct EventEggPopupParams : EventBase {
    int TapAmount = 0;
    float HoldTime = 0;
};

struct EventEggBeginOpening : EventBase {};

struct EventEggStateChange : EventBase {
    EggOpeningStates State{};
};

struct EventEggSpawned : EventBase {
    Handle<Source::EggView> EggView;
};

// The egg has cracked; the card chests hand out what was in it.
struct EventEggGiveOutReward : EventBase {};

} // namespace Source

// Facts and requests of the spin wheel and its window.
#pragma once

#include "core/events/event_base.h"
#include "features/model/spin_type.h"

namespace Source {
class RewardDataEntity;
}

namespace Source::SpinWheel::Events {

// The window's spin button; the service answers with the slot the wheel stops on.
struct EventSpinButtonPressed : EventBase {
    Data::SpinType SpinType{};
};

// The window's video button, which buys one extra spin.
struct EventAdsButtonPressed : EventBase {};

// A video bought an extra spin.
struct EventRewardedVideoCompleted : EventBase {};

// The wheel has stopped and shown its prize: it is recorded and then paid.
struct EventSpinRewardSelected : EventBase {
    int RewardIndex = 0;
    Shared<RewardDataEntity> Reward;
    Data::SpinType SpinType{};
};

// The saved spins changed.
struct EventSpinStorageUpdated : EventBase {};

// A spin animation began or ended.
struct EventSpinAnimationStateChanged : EventBase {
    bool Active = false;
};

} // namespace Source::SpinWheel::Events

namespace Source {
using namespace SpinWheel::Events;
}

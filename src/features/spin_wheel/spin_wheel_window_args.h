// What the spin wheel window is shown with.
#pragma once

#include "features/model/spin_type.h"

namespace Source {
class RewardDataEntity;
}

namespace Source::SpinWheel::View {

struct SpinWheelWindowArgs {
    // One reward a slot, in the order of the wheel's slots.
    List<Shared<RewardDataEntity>> Rewards;
    // How the next spin is paid for.
    Data::SpinType SpinType{};
};

} // namespace Source::SpinWheel::View

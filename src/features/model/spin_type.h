// How a spin of the wheel is paid for.
#pragma once

#include "core/prelude.h"

namespace Source::SpinWheel::Data {

ENGINE_ENUM(SpinType, Free = 0, Ads = 1);

} // namespace Source::SpinWheel::Data

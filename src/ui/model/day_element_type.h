// How a day shows in the week grid of the event calendar.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(DayElementType, None, Full, Empty, Current, CurrentEmpty);

} // namespace Source

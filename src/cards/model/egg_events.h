// Facts and requests about the egg.
#pragma once

#include "core/events/event_base.h"

namespace Source {

struct EventEggShowPopup : EventBase {};

} // namespace Source

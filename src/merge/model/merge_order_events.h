// Requests about the merge board's orders.
#pragma once

#include "core/events/event_base.h"

namespace Source {

// TODO(merge): the complete button of an order in the orders window publishes it.
struct EventRequestCompleteMergeOrder : EventBase {
    int OrderId = 0;
};

} // namespace Source

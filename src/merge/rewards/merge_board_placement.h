// What the board announces about its rewards queue.
#pragma once

#include "core/events/event_base.h"

namespace Source {

class MergeElement;

// The first piece of the rewards queue changed, or the queue emptied. Service bus.
struct EventMergeRewardsQueueChanged : EventBase {
    // Empty when the queue is empty.
    Shared<MergeElement> FirstElement;
    int Count = 0;
};

} // namespace Source

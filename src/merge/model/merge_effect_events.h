// Requests to show what the merge board has given.
#pragma once

#include "core/events/event_base.h"

namespace Source {

class MergeElement;
class MergeRewardEntity;

struct EventMergeViewClaimEffect : EventBase {
    Shared<Source::MergeRewardEntity> MergeRewardEntity;
};

struct EventMergeElementClaimEffect : EventBase {
    Shared<MergeElement> Element;
};

} // namespace Source

// Rewards that the shop's offers pay out themselves.
#pragma once

#include "core/events/event_base.h"

namespace Source {

struct EventIapWeeklyOfferApplyReward : EventBase {
    std::string StoreId;
};

} // namespace Source

namespace Source::Shop::Events {

// A part of a triple-reward card was paid for, by a video or a purchase.
struct EventIapUnlockPartTripleRewardCard : EventBase {
    std::string CardId;
    std::string PartId;
};

} // namespace Source::Shop::Events

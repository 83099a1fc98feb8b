// A running subscription, and the store's reports that start and end one.
#pragma once

#include "core/events/event_base.h"

namespace Source {

struct SubscriptionBonus;

struct SubscriptionViewOrigin {
    std::string Id;
    DateTime ExpiredDate;
    List<Shared<SubscriptionBonus>> Bonuses;
};

struct SubscriptionIAPData {
    // The store's id of the product.
    std::string IapID;
    DateTime ExpiredDate;
    // Subscribed, and not expired.
    bool IsActive = false;
};

} // namespace Source

namespace Source::Shop::View {

struct EventSubscriptionStatusUpdate : EventBase {
    SubscriptionIAPData SubscriptionIapData;
};

} // namespace Source::Shop::View

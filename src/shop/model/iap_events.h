// What the platform's store reports.
#pragma once

#include "core/events/event_base.h"
#include "engine/platform/kits/store_product.h"

namespace Source {

struct EventIapItemPurchased : EventBase {
    Engine::Product Product;
    // Always the catalogue's id, also when the store sold the item under a custom one.
    std::string ProductId;
    std::string LocalizedTitle;
    std::string PurchaseToken;
};

} // namespace Source

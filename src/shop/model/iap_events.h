// What the platform's store reports, and the start of a purchase.
#pragma once

#include "core/events/event_base.h"
#include "engine/platform/kits/store_product.h"

namespace Source {

// Where a purchase failed. Every failure of the store reaches the screens as `Store`.
ENGINE_ENUM(PurchaseFailedSource, Store = 0);

// A purchase request was accepted and handed to the store.
struct EventIapItemPurchaseInitiated : EventBase {
    std::string ProductId;
};

struct EventIapItemPurchased : EventBase {
    Engine::Product Product;
    // Always the catalogue's id, also when the store sold the item under a custom one.
    std::string ProductId;
    std::string LocalizedTitle;
    std::string PurchaseToken;
};

struct EventIapItemPurchaseFailed : EventBase {
    PurchaseFailedSource Source = PurchaseFailedSource::Store;
    // Empty when the store could not name the product.
    std::string LocalizedTitle;
};

} // namespace Source

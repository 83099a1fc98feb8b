// A product as the platform's store reports it.
#pragma once

#include "engine/base/enum.h"

#include <string>

namespace Engine {

ENGINE_ENUM(StoreProductKind, Consumable, NonConsumable, Subscription);

struct Product {
    // The id under which the game registered the product.
    std::string Id;
    // The id in this store, which may differ from `Id`.
    std::string StoreSpecificId;
    std::string TransactionId;
    double LocalizedPrice = 0;
    std::string IsoCurrencyCode;
    std::string LocalizedTitle;
    StoreProductKind Kind = StoreProductKind::Consumable;
    bool AvailableToPurchase = false;
    // The store holds a receipt for it: it was bought, and for a subscription not yet refunded.
    bool HasReceipt = false;
};

} // namespace Engine

// Opens the shop for every screen that asks, and opens it again when a subscription changes.
#pragma once

#include "core/services/service.h"
#include "shop/model/shop_events.h"

namespace Source {

struct SubscriptionViewOrigin;

class ShopService : public Service {
public:
    void Init() override;

private:
    void OnEventOpenShop(const EventOpenShop& e);
    void OnSubscriptionChanged();
};

} // namespace Source

// Turn the store's progress into windows: a wait while a purchase or a restore runs, and then its
// failure or the outcome of the restore.
#pragma once

#include "core/services/service.h"
#include "shop/model/iap_events.h"
#include "shop/model/shop_events.h"

namespace Source {

class UIIapItemPurchaseHandler : public Service {
public:
    void Init() override;

private:
    void OnPurchaseInitiated();
    void OnShopItemPurchased();
    void OnPurchaseFailed(const EventIapItemPurchaseFailed& e);
};

class UIRestorePurchaseHandler : public Service {
public:
    void Init() override;

private:
    void OnRequestRestore();
    void OnRestoreResult(const EventPurchaseRestoreResult& e);
};

} // namespace Source

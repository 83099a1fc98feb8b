// The platform's store for purchases with real money. The game registers its products once, and
// the store answers through a listener, which it may call on a thread of its own.
#pragma once

#include "engine/base/action.h"
#include "engine/base/time.h"
#include "engine/platform/kits/store_product.h"

#include <memory>
#include <optional>

namespace Engine {

ENGINE_ENUM(StoreKind, None, GooglePlay, AppleAppStore);

ENGINE_ENUM(InitializationFailureReason, PurchasingUnavailable, NoProductsAvailable, AppNotKnown);

ENGINE_ENUM(PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending,
            ProductUnavailable, SignatureInvalid, UserCancelled, PaymentDeclined,
            DuplicateTransaction, Unknown);

struct StoreProductDefinition {
    std::string Id;
    StoreProductKind Kind = StoreProductKind::Consumable;
    // What a store without a price list of its own charges.
    double ReferencePrice = 0;
};

struct StoreSubscriptionInfo {
    std::string ProductId;
    bool IsSubscribed = false;
    bool IsExpired = false;
    bool IsCancelled = false;
    DateTime ExpireDate;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;

    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // A completed purchase, requested or not (restored, or left pending by an earlier run). The
    // store keeps it, and delivers it again after each later `Initialize`, in this run or another,
    // until the game confirms it with `ConfirmPendingPurchase`.
    virtual void ProcessPurchase(const Product& product, const std::string& receipt) = 0;
    // `product` is empty when the store could not name it.
    virtual void OnPurchaseFailed(const std::optional<Product>& product,
                                  PurchaseFailureReason reason) = 0;
};

class IStore {
public:
    virtual ~IStore() = default;

    virtual StoreKind CurrentStore() const = 0;
    // Answers `OnInitialized` or `OnInitializeFailed`; a later call starts again.
    virtual void Initialize(const List<StoreProductDefinition>& products,
                            std::weak_ptr<IStoreListener> listener) = 0;
    // Empty before the store was initialised.
    virtual List<Product> Products() const = 0;
    // Takes either id of a product.
    virtual std::optional<Product> FindProduct(const std::string& id) const = 0;
    // `payload` travels with the purchase to the store.
    virtual void InitiatePurchase(const Product& product, const std::string& payload) = 0;
    // The purchase delivered with this transaction is stored by the game: the store forgets it.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
    // Completed purchases come again through `ProcessPurchase`; then `onEnd` tells whether the
    // store could look.
    virtual void RestoreTransactions(Action<bool> onEnd) = 0;
    // `introductoryPrice` is the JSON text of the product's introductory offer, or empty.
    virtual StoreSubscriptionInfo SubscriptionInfo(const Product& product,
                                                   const std::string& introductoryPrice) const = 0;
};

} // namespace Engine

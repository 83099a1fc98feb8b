// Wraps the platform's store: registers the products, starts purchases and restores, reads the
// subscriptions, and brings every answer of the store to the main thread, one frame later.
#pragma once

#include "core/prelude.h"
#include "core/services/get.h"
#include "engine/async/threads.h"
#include "engine/platform/kits/store.h"
#include "shop/model/iap_events.h"
#include "shop/model/subscription_view_origin.h"
#include "state/model/balance/shop_economy.h"

namespace Source {

// How one product is registered with the store.
struct IAPData {
    std::string IapID;
    Source::ProductType Type{};
    // Takes the store's product and the purchase token.
    Action<Product, std::string> SuccessAction;
    // May be empty.
    std::string CustomIapIapID;
    // The catalogue's price, for a store that has no price list of its own.
    float Price = 0;
};

// Made by `Make`: the store holds it weakly.
class IAPManager : public Object, public IStoreListener {
public:
    void Init();
    void InitializePurchasing(const List<IAPData>& products);
    // Starts the store again with the products registered first.
    void InitializeStorePurchasing();
    bool IsInitialized() const;
    // The store answered that it sells nothing now; a later start may still bring it up.
    bool IsUnavailable() const { return _isUnavailable; }
    // Empty while the store is not initialised, and for a product that it does not know.
    std::optional<Product> GetProduct(const std::string& id) const;
    // Both callbacks take the place of those of the request before.
    void BuyProductID(const std::string& productId, Action<Product, std::string> succedAction,
                      Action<std::optional<Product>, PurchaseFailedSource> failedAction);
    void RestorePurchases(Action<bool> restoreEnd);
    bool IsRestoreAvailable() const;
    void ProcessSubscription(const Product& product);
    // What the purchase brought is stored: the store may forget it.
    void ConfirmPendingPurchase(const Product& product);

    void OnInitialized() override;
    void OnInitializeFailed(InitializationFailureReason reason) override;
    void ProcessPurchase(const Product& product, const std::string& receipt) override;
    void OnPurchaseFailed(const std::optional<Product>& product,
                          PurchaseFailureReason reason) override;
    void CompletePurchase(const Product& product, const std::string& purchaseToken);

    Signal<> ServiceInitialized;
    Signal<> ServiceUnavailable;
    Signal<SubscriptionIAPData> UpdateSubscriptionInfo;

private:
    bool _isUnavailable = false;
    // Runs `work` on the main thread in the frame after the store's answer.
    void HandOver(std::function<void()> work);
    std::weak_ptr<IAPManager> Weak() { return Pin(this).Std(); }
    void OnPurchaseFailedOnMainThread(const std::optional<Product>& product,
                                      PurchaseFailureReason reason);
    void DropRequest(const std::optional<Product>& product);

    MainThread _uiContext = Get::UiContext();
    List<StoreProductDefinition> _builder;
    bool _hasBuilder = false;
    Map<std::string, Action<Product, std::string>> _successActions;
    // The store id of the product that the last request asked for, until it completed or failed.
    std::optional<std::string> _requestedProductId;
    Action<Product, std::string> _purchaseSucceded;
    Action<std::optional<Product>, PurchaseFailedSource> _purchaseFailed;
    std::string _userId;
    // The store's introductory offers, by the product's id in that store.
    Map<std::string, std::string> _introductory_info_dict;
};

} // namespace Source

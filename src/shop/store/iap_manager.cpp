/*
 * Runs the shop's dealings with the platform store: products are registered, purchases and
 * restores are started, and the answers are passed on. InitializePurchasing builds the product
 * list and starts the store; nothing can be bought until OnInitialized has filled the process-wide
 * connection. A purchase goes from BuyProductID to the store and comes back through
 * ProcessPurchase or OnPurchaseFailed, on whatever thread the store uses. HandOver moves that
 * answer to the main thread, where CompletePurchase or OnPurchaseFailedOnMainThread runs the
 * callbacks. Completing a purchase does not confirm it: that is a separate call to
 * ConfirmPendingPurchase, left to the owner.
 */
#include "shop/store/iap_manager.h"

#include "core/scene/coroutine_helper.h"
#include "engine/data/json.h"
#include "engine/platform/application.h"
#include "presentation/model/view_common_vars.h"
#include "state/progress/progress_storage_service.h"

namespace Source {
namespace {

// What the store handed over when it initialised. There is one store per process, whichever
// manager started it.
struct StoreConnection {
    // Both pointers stay null until OnInitialized sets them to the same store. IsInitialized tests
    // both, so code behind that check may use either one without a test of its own.
    IStore* Controller = nullptr;
    IStore* Extensions = nullptr;
};

StoreConnection& Connection() { return Global<StoreConnection>(); }

IStore& Store() { return Outside<IStore>(); }

// A type without a case of its own is registered as a consumable, so a new kind that must be kept
// or renewed needs its own case here.
StoreProductKind KindOf(ProductType type) {
    switch (type) {
    case ProductType::NonConsumable: return StoreProductKind::NonConsumable;
    case ProductType::Subscription: return StoreProductKind::Subscription;
    default: return StoreProductKind::Consumable;
    }
}

// The receipt names the token; a receipt without one falls back on the transaction.
std::string PurchaseTokenOf(const Product& product, const std::string& receipt) {
    // A receipt that is not JSON makes the parse throw. That is no error here: like a receipt
    // whose token is absent or not a string, it ends at the transaction id below.
    try {
        const Json json = Json::Parse(receipt);
        if (const Json* token = json.Find("PurchaseToken"); token && token->IsString())
            return token->AsString();
    } catch (const std::exception&) {
    }
    return product.TransactionId;
}

} // namespace

void IAPManager::Init() {
    // The user id is read once and sent with the purchases started later. Without progress data it
    // keeps its former value, which is empty at first.
    const auto& progress = Get::Service<ProgressStorageService>()->ProgressData();
    if (progress) _userId = progress->UserID.value_or("");
    Get::ViewVars().IsIapRestoreAvailable.SetValue(IsRestoreAvailable());
}

void IAPManager::InitializePurchasing(const List<IAPData>& products) {
    // Once the store is up, a further call changes nothing: neither new products nor new success
    // actions are taken in.
    if (IsInitialized()) return;
    // A repeated call before the store is up starts from an empty list, so no product is
    // registered twice. The success actions are not cleared.
    _builder.Clear();
    for (const IAPData& data : products) {
        const StoreProductKind kind = KindOf(data.Type);
        const auto price = static_cast<double>(data.Price);
        _builder.Add({data.IapID, kind, price});
        // A product with a custom id is registered under both ids with the same kind and price.
        // With IapID "a" and custom id "b", the store gets two definitions, and a purchase
        // reported under either finds the same success action.
        if (!data.CustomIapIapID.empty()) _builder.Add({data.CustomIapIapID, kind, price});
        _successActions.TryAdd(data.IapID, data.SuccessAction);
        if (!data.CustomIapIapID.empty())
            _successActions.TryAdd(data.CustomIapIapID, data.SuccessAction);
    }
    // Set before the start, so that the list can be used again by InitializeStorePurchasing if
    // this start fails.
    _hasBuilder = true;
    Store().Initialize(_builder, Weak());
}

// Does nothing before the first InitializePurchasing, as there are no products to register yet,
// and nothing once the store is up.
void IAPManager::InitializeStorePurchasing() {
    if (!_hasBuilder || IsInitialized()) return;
    Store().Initialize(_builder, Weak());
}

// Looks at the connection of the process, not at this object, so it is also true for a manager
// that did not start the store itself.
bool IAPManager::IsInitialized() const {
    return Connection().Controller && Connection().Extensions;
}

std::optional<Product> IAPManager::GetProduct(const std::string& id) const {
    if (!IsInitialized()) return std::nullopt;
    return Connection().Controller->FindProduct(id);
}

void IAPManager::BuyProductID(const std::string& productId,
                              Action<Product, std::string> succedAction,
                              Action<std::optional<Product>, PurchaseFailedSource> failedAction) {
    // Kept before anything can fail, so that this request hears of its own failure, and not the
    // one before it (or nobody, for the first request of a run).
    _requestedProductId = productId;
    _purchaseSucceded = std::move(succedAction);
    _purchaseFailed = std::move(failedAction);
    // This attempt fails even if the restart succeeds; the restart only serves a later request.
    // The failure is told in the next update, so that the caller's callback does not run inside
    // BuyProductID.
    if (!IsInitialized()) {
        InitializeStorePurchasing();
        CoroutineHelper::NextUpdate({this, [this] {
                                         Log::Info("BuyProductID FAIL. Not initialized.");
                                         // Dropped before the callback runs: a callback that asks
                                         // for another purchase would otherwise have its new
                                         // request wiped. Without a product, whichever request is
                                         // waiting is dropped.
                                         DropRequest(std::nullopt);
                                         _purchaseFailed(std::nullopt, PurchaseFailedSource::Store);
                                     }});
        return;
    }
    const std::optional<Product> product = GetProduct(productId);
    // The store must both know the product and offer it now. Otherwise the request fails below,
    // and the callback gets the product if it was found, or nothing.
    if (product && product->AvailableToPurchase) {
        Log::Info("Purchasing product asychronously: '" + product->Id + "'");
        Connection().Controller->InitiatePurchase(*product, _userId);
        return;
    }
    CoroutineHelper::NextUpdate({this, [this, product] {
                                     Log::Info("BuyProductID: FAIL. Not purchasing product, either "
                                               "is not found or is not available for purchase");
                                     DropRequest(product);
                                     _purchaseFailed(product, PurchaseFailedSource::Store);
                                 }});
}

void IAPManager::RestorePurchases(Action<bool> restoreEnd) {
    if (!IsInitialized()) {
        CoroutineHelper::NextUpdate({this, [restoreEnd] {
                                         Log::Info("RestorePurchases FAIL. Not initialized.");
                                         restoreEnd(false);
                                     }});
        return;
    }
    // The result only tells how the restore request ended. The restored purchases themselves
    // arrive through ProcessPurchase, like new ones.
    const auto answer = [this, restoreEnd](bool result) {
        HandOver([restoreEnd, result] {
            Log::Info("RestorePurchases continuing: " + std::string(result ? "True" : "False") +
                      ". If no further messages, no purchases available to restore.");
            restoreEnd(result);
        });
    };
    switch (Outside<Application>().Platform) {
    case RuntimePlatform::IOS:
        Log::Info("RestorePurchases started ...");
        Connection().Extensions->RestoreTransactions({this, answer});
        return;
    case RuntimePlatform::Android:
        Connection().Extensions->RestoreTransactions({this, answer});
        return;
    // Other platforms have nothing to ask, so the restore ends as a success, still one update
    // later like the other answers.
    default: CoroutineHelper::NextUpdate({this, [restoreEnd] { restoreEnd(true); }});
    }
}

bool IAPManager::IsRestoreAvailable() const {
    switch (Outside<Application>().Platform) {
    case RuntimePlatform::IOS: return true;
    // Android alone is not enough: of the stores found there, only Google Play counts as able to
    // restore.
    case RuntimePlatform::Android: return Store().CurrentStore() == StoreKind::GooglePlay;
    default: return false;
    }
}

void IAPManager::ProcessSubscription(const Product& product) {
    try {
        // Filters here so that callers can pass in products of every kind: OnInitialized does so
        // for the whole list, CompletePurchase for each purchase.
        if (!product.AvailableToPurchase || !product.HasReceipt ||
            product.Kind != StoreProductKind::Subscription)
            return;
        const std::string introductory =
            _introductory_info_dict.GetOr(product.StoreSpecificId, std::string());
        const StoreSubscriptionInfo info =
            Connection().Controller->SubscriptionInfo(product, introductory);
        Log::Info("-> Subscription product id is: " + info.ProductId);
        Log::Info("-> Subscription is subscribed? " + ToText(info.IsSubscribed));
        Log::Info("-> Subscription is expired? " + ToText(info.IsExpired));
        Log::Info("-> Subscription is cancelled? " + ToText(info.IsCancelled));
        Log::Info("-> Subscription expired date: " + info.ExpireDate.ToIso8601());
        // Active needs both answers of the store: a subscription reported as subscribed but also
        // expired is passed on as inactive.
        UpdateSubscriptionInfo(
            SubscriptionIAPData{.IapID = info.ProductId,
                                .ExpiredDate = info.ExpireDate,
                                .IsActive = info.IsSubscribed && !info.IsExpired});
    } catch (const std::exception& failure) {
        Log::Error(std::string("Reading the subscription failed: ") + failure.what());
    }
}

void IAPManager::ConfirmPendingPurchase(const Product& product) {
    Log::Info("ConfirmPendingPurchase: Product: '" + product.Id + "', transaction '" +
              product.TransactionId + "'");
    Store().ConfirmPendingPurchase(product);
}

// The connection is set before the signal, so that listeners can already look up products and buy.
// The subscriptions are read last, after the listeners have heard that the store is up.
void IAPManager::OnInitialized() {
    _isUnavailable = false;
    Connection().Controller = &Store();
    Connection().Extensions = &Store();
    ServiceInitialized();
    // The platform's store keeps no introductory offers of its own here.
    _introductory_info_dict.Clear();
    for (const Product& product : Store().Products()) ProcessSubscription(product);
}

void IAPManager::OnInitializeFailed(InitializationFailureReason reason) {
    Log::Info("IAPService OnInitializeFailed InitializationFailureReason:" + NameOf(reason));
    // Stays true through a later restart until OnInitialized clears it. The product list is kept,
    // so InitializeStorePurchasing can try again.
    _isUnavailable = true;
    ServiceUnavailable();
}

void IAPManager::ProcessPurchase(const Product& product, const std::string& receipt) {
    Log::Info("ProcessPurchase: PASS. Product: '" + product.Id + "'");
    const std::string token = PurchaseTokenOf(product, receipt);
    // Product and token are captured by value, because the work runs after this call has returned
    // to the store.
    HandOver([this, product, token] { CompletePurchase(product, token); });
}

// The request's own callback runs once, and only for the product it asked for: restored and
// pending purchases that the store delivers later are not that request's.
void IAPManager::CompletePurchase(const Product& product, const std::string& purchaseToken) {
    // Runs for each delivery of a registered product, asked for or not, and before the request's
    // own callback.
    if (const auto* action = _successActions.Find(product.Id)) (*action)(product, purchaseToken);
    if (_requestedProductId && *_requestedProductId == product.Id) {
        // The callback is moved out and the request cleared before the call, so that a callback
        // may start the next purchase without losing it. If "a" was requested and "b" arrives,
        // this block is skipped and "a" goes on waiting.
        const Action<Product, std::string> succeded = std::move(_purchaseSucceded);
        _purchaseSucceded = {};
        _requestedProductId.reset();
        succeded(product, purchaseToken);
    }
    ProcessSubscription(product);
}

// A failure of another product than the one requested leaves the request waiting.
void IAPManager::DropRequest(const std::optional<Product>& product) {
    // A failure without a product counts as the request's own. With "a" requested, a failure of
    // "b" returns here, while a failure of "a" or of no named product clears the request.
    if (product && _requestedProductId && *_requestedProductId != product->Id) return;
    _requestedProductId.reset();
    _purchaseSucceded = {};
}

void IAPManager::OnPurchaseFailed(const std::optional<Product>& product,
                                  PurchaseFailureReason reason) {
    HandOver([this, product, reason] { OnPurchaseFailedOnMainThread(product, reason); });
}

void IAPManager::OnPurchaseFailedOnMainThread(const std::optional<Product>& product,
                                              PurchaseFailureReason reason) {
    // The request goes first, as in BuyProductID, so that the failure callback can start a new
    // one.
    DropRequest(product);
    _purchaseFailed(product, PurchaseFailedSource::Store);
    // A duplicate transaction is answered with a restore, which asks the store to deliver again
    // what it has already sold.
    if (reason == PurchaseFailureReason::DuplicateTransaction) RestorePurchases({});
    Log::Info(Format("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}",
                     product ? product->StoreSpecificId : std::string(), NameOf(reason)));
}

// The store may answer on a thread of its own: its answers touch the game on the main thread, and
// a frame later, so that a purchase never completes inside the call that started it.
void IAPManager::HandOver(std::function<void()> work) {
    // The work may hold a bare pointer to this manager, and the manager may be gone before the
    // main thread reaches it. The weak reference lets the work be dropped then, without keeping
    // the manager alive for it.
    const std::weak_ptr<IAPManager> self = Weak();
    _uiContext.Post([self, work = std::move(work)] {
        const auto manager = self.lock();
        if (!manager) return;
        CoroutineHelper::NextUpdate({manager.get(), work});
    });
}

} // namespace Source

// Owns the catalogue of products sold for real money: shows it to the screens with the store's
// prices, hands every purchase request to the store, and grants what a completed purchase brings.
#pragma once

#include "core/services/service.h"
#include "shop/model/iap_events.h"
#include "shop/model/shop_events.h"

namespace Source {

class IAPManager;
struct IAPItemInfo;
struct SubscriptionIAPData;

class IapItemsService : public Service {
public:
    void Init() override;

    bool IsInitialized() const;
    // The store refused to start, so nothing can be bought until it does.
    bool IsUnavailable() const;
    // Starts the store again when it did not come up.
    void InitializeStorePurchasing();
    // Empty for an id that the catalogue does not list.
    Shared<IAPItemInfo> Find(const std::string& storeId) const;

    // Raised once the store is up and the prices are its own.
    Signal<> ServiceInitialized;
    Signal<> ServiceUnavailable;

private:
    void OnProgressLoaded();
    void LoadItems();
    List<struct IAPData> GetAllIap();
    void ForceUpdate();
    void UpdateLocalizePrice();
    void OnRequestPurchaseItem(const EventRequestPurchaseIapItem& e);
    void OnPurchaseFailed(const std::optional<Product>& product, PurchaseFailedSource source);
    void OnIapItemPurchased(const EventIapItemPurchased& e);
    // Grants a completed purchase once; `withGems` false leaves out the gems it gives.
    void Grant(const EventIapItemPurchased& e, bool withGems);
    void TakeOverSales();
    // With `isManagersOnly`, only the managers, which the installation's data keep.
    void ApplyRestoreIapRewards(const RewardArray& rewards, bool isManagersOnly = false);
    void TrackPurchaseSuccessAnalytics(const Product& product, const std::string& token);
    void OnRequestRestorePurchases();
    // Asks the store to deliver again what it sold to be kept for good, once it is up, after a
    // start that found a record of them lost.
    void RestoreKeptSales();
    void IapServiceOnUpdateSubscriptionInfo(const SubscriptionIAPData& data);
    // Tells the store of the granted purchases that the files on disk hold.
    void ConfirmWrittenPurchases();
    // Sends the reports of the sales whose installation's save, which keeps them reported, landed.
    void ReportWrittenPurchases();

    // A purchase granted in this run, confirmed to the store once a write of the progress after
    // `AfterWrite` and the installation's save `InstallationSave` reached the disk: until then the
    // store delivers it again at the next start.
    struct GrantedPurchase {
        Product Sold;
        int AfterWrite = 0;
        int InstallationSave = 0;
    };

    // A sale's reports held back by a write the disk refused, sent once the installation's save
    // `InstallationSave` reached the disk.
    struct UnreportedPurchase {
        Shared<IAPItemInfo> Item;
        Product Sold;
        std::string Token;
        int InstallationSave = 0;
    };
    // The sale's reports, with its revenue: to the acquisition tracker, the kit and the analytics.
    static void Report(const UnreportedPurchase& purchase);

    Map<std::string, Shared<IAPItemInfo>> _ecoLookup;
    List<EventIapItemPurchased> _restoredItems;
    // The sales granted in this run, oldest first.
    List<EventIapItemPurchased> _grantedInThisRun;
    List<GrantedPurchase> _unconfirmed;
    List<UnreportedPurchase> _unreported;
    bool _isProgressLoaded = false;
    bool _isRestoreDue = false;
    Shared<IAPManager> _iapManager;
};

} // namespace Source

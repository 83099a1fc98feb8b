#include "shop/store/iap_items_service.h"

#include "core/storage/utils.h"
#include "features/inventory/inventory_service.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/acquisition_event_service.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/firebase_service.h"
#include "services/kit/fennow_kit.h"
#include "services/prompts/app_rating_service.h"
#include "shop/bundles/iap_available_service.h"
#include "shop/model/iap_item_info.h"
#include "shop/store/iap_manager.h"
#include "shop/subscription/subscription_bonus_service.h"
#include "state/balance/economy_utils.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/installation_data_model.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "state/wallet/currency_system.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

constexpr auto LastPurchaseDayKey = "LastPurchaseDay";
// The store delivers a purchase again only until it is confirmed, a write after its grant.
constexpr int MostPurchasesGrantedKept = 100;
// Products asked of the store at once that wait for its answer: a store sells one at a time, and a
// request that a kill cut off never hears of its failure.
constexpr int MostAskedKept = 4;

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The id under which the store sells the entry.
const std::string& SoldAs(const IAPItemInfo& item) {
    return IsBlank(item.CustomStoreId()) ? item.StoreId() : item.CustomStoreId();
}

Data::InstallationDataStorageService& Installation() {
    return *Get::Service<Data::InstallationDataStorageService>();
}

// A product asked of the store: the store's sale of it, also one delivered again after a kill, is
// this device's own to report, whatever else was asked before the store answered.
void NoteAsked(const std::string& id) {
    InstallationDataModel& installation = *Installation().Model();
    installation.AskedIds.Remove(id);
    installation.AskedIds.Add(id);
    if (installation.AskedIds.Count() > MostAskedKept) installation.AskedIds.RemoveAt(0);
    installation.LastBuyID = id;
    Installation().Save();
}

bool IsAsked(const InstallationDataModel& installation, const std::string& id) {
    return installation.LastBuyID == id || installation.AskedIds.Contains(id);
}

// Reported or failed: no longer asked. The latest of the others asked stays the last.
void ForgetAsked(InstallationDataModel& installation, const std::string& id) {
    installation.AskedIds.Remove(id);
    installation.LastBuyID = installation.AskedIds.IsEmpty()
                                 ? std::nullopt
                                 : std::optional(installation.AskedIds.Last());
}

void StampLastPurchaseDay() {
    const auto& progress = Get::Service<ProgressStorageService>()->ProgressData();
    progress->ActionEventUnixTime.Set(LastPurchaseDayKey, DateTimeUtils::GetCurrentTime());
}

AnalyticsEvents& Events() { return *Get::Service<AnalyticsService>()->Events; }

} // namespace

void IapItemsService::Init() {
    _iapManager = Make<IAPManager>();
    _iapManager->UpdateSubscriptionInfo.Add(this,
                                            &IapItemsService::IapServiceOnUpdateSubscriptionInfo);
    _iapManager->Init();
    Subscribe(&IapItemsService::OnIapItemPurchased);
    SubscribeOnView(&IapItemsService::OnRequestPurchaseItem);
    Subscribe<EventProgressLoaded>(&IapItemsService::OnProgressLoaded);
    SubscribeOnView<EventRequestRestorePurchases>(&IapItemsService::OnRequestRestorePurchases);
    Utils::OnSaveWritten().Add(this, [this](const std::string&, bool) {
        ConfirmWrittenPurchases();
        ReportWrittenPurchases();
    });
}

bool IapItemsService::IsInitialized() const { return _iapManager && _iapManager->IsInitialized(); }

bool IapItemsService::IsUnavailable() const {
    return _iapManager && !_iapManager->IsInitialized() && _iapManager->IsUnavailable();
}

void IapItemsService::InitializeStorePurchasing() {
    if (_iapManager) _iapManager->InitializeStorePurchasing();
}

Shared<IAPItemInfo> IapItemsService::Find(const std::string& storeId) const {
    const auto* item = _ecoLookup.Find(storeId);
    return item ? *item : Shared<IAPItemInfo>();
}

void IapItemsService::OnProgressLoaded() {
    if (_isProgressLoaded) return TakeOverSales();
    LoadItems();
    _isProgressLoaded = true;
    const List<EventIapItemPurchased> waiting = std::move(_restoredItems);
    _restoredItems.Clear();
    for (const EventIapItemPurchased& purchase : waiting) OnIapItemPurchased(purchase);
    // What the store delivers again is granted as "Restore purchases" grants it, once each.
    _isRestoreDue = Get::Service<ProgressStorageService>()->IsARecordOfSalesLost();
    _iapManager->ServiceInitialized.Add(this, &IapItemsService::RestoreKeptSales);
    if (_iapManager->IsInitialized()) RestoreKeptSales();
}

void IapItemsService::RestoreKeptSales() {
    if (!std::exchange(_isRestoreDue, false)) return;
    Log::Info("A record of the purchases was lost; the store is asked to restore what it sold");
    _iapManager->RestorePurchases({this, [](bool) {}});
}

void IapItemsService::LoadItems() {
    const List<Shared<IAPItemInfo>> items = EconomyUtils::GetEconomy<ShopEconomy>()->GetAllItems();
    _ecoLookup.Clear();
    for (const Shared<IAPItemInfo>& item : items) {
        if (!_ecoLookup.TryAdd(item->StoreId(), item)) {
            // A second entry under one id would sell one product as two: the store stays off.
            Log::Error("The shop lists the product " + item->StoreId() + " twice");
            return;
        }
    }
    auto& shown = Get::ViewVars().IapItems;
    for (const Shared<IAPItemInfo>& item : _ecoLookup.Values()) shown.Edit().Add(item);

    _iapManager->ServiceInitialized.Add(this, &IapItemsService::UpdateLocalizePrice);
    _iapManager->ServiceUnavailable.Add(this, [this] { ServiceUnavailable(); });
    _iapManager->InitializePurchasing(GetAllIap());
    ForceUpdate();
}

List<IAPData> IapItemsService::GetAllIap() {
    List<IAPData> registrations;
    for (const Shared<IAPItemInfo>& item : _ecoLookup.Values()) {
        const std::string storeId = item->StoreId();
        if (registrations.Any([&](const IAPData& data) { return data.IapID == storeId; })) continue;
        registrations.Add(
            IAPData{.IapID = storeId,
                    .Type = item->GetProductType(),
                    .SuccessAction = {this,
                                      [storeId](const Product& product, const std::string& token) {
                                          ServiceEventBus::Publish(EventIapItemPurchased{
                                              .Product = product,
                                              .ProductId = storeId,
                                              .LocalizedTitle = product.LocalizedTitle,
                                              .PurchaseToken = token});
                                      }},
                    .CustomIapIapID = item->CustomStoreId(),
                    .Price = item->Price()});
    }
    return registrations;
}

void IapItemsService::ForceUpdate() {
    try {
        Get::ViewVars().IapItems.ForceEvent();
    } catch (const std::exception& failure) {
        Log::Error(std::string("Showing the shop's prices failed: ") + failure.what());
    }
}

void IapItemsService::UpdateLocalizePrice() {
    for (const Shared<IAPItemInfo>& item : _ecoLookup.Values()) {
        const std::optional<Product> product = _iapManager->GetProduct(SoldAs(*item));
        if (!product) continue;
        item->LocalizePrice = static_cast<float>(product->LocalizedPrice);
        item->CurrencyCode = product->IsoCurrencyCode;
    }
    ServiceInitialized();
    ForceUpdate();
}

void IapItemsService::OnRequestPurchaseItem(const EventRequestPurchaseIapItem& e) {
    const Shared<IAPItemInfo> item = Find(e.ItemId);
    if (!item) return;
    const std::string productId = SoldAs(*item);
    Publish(EventIapItemPurchaseInitiated{.ProductId = e.ItemId});
    NoteAsked(productId);
    // The request is on disk before the store sells: a kill after the sale finds the sale this
    // device's to report when the store delivers it again.
    Utils::FinishPendingWrites();
    if (const std::optional<Product> product = _iapManager->GetProduct(item->StoreId()))
        Events().IAPAccept(*product, PopupManager::Instance()->GetLastOpenPopupType());

    const Action<> additional = e.AdditionalAction;
    _iapManager->BuyProductID(
        productId, {this, [additional](const Product&, const std::string&) { additional(); }},
        {this, &IapItemsService::OnPurchaseFailed});
}

void IapItemsService::OnPurchaseFailed(const std::optional<Product>& product,
                                       PurchaseFailedSource source) {
    if (!product) {
        // The latest request did not reach the store: a later restore of that product is no
        // purchase of this device's. The screens still wait for an answer.
        InstallationDataModel& installation = *Installation().Model();
        if (installation.LastBuyID) ForgetAsked(installation, *installation.LastBuyID);
        Installation().Save();
        Publish(EventIapItemPurchaseFailed{.Source = source});
        return;
    }
    Events().PurchaseFailed(*product);
    // Asked under either of its ids.
    ForgetAsked(*Installation().Model(), product->Id);
    ForgetAsked(*Installation().Model(), product->StoreSpecificId);
    Installation().Save();
    Publish(
        EventIapItemPurchaseFailed{.Source = source, .LocalizedTitle = product->LocalizedTitle});
}

// A copy of the progress from elsewhere took the place of the game's, as the player chose it in
// the question that a sale's own upload may bring: the store delivers a sale of this run no more,
// so what it gave goes to the copy too where the copy does not hold it. Its gems stay out: the
// ledger kept them for the backend, whose count the copy's gems give way to.
void IapItemsService::TakeOverSales() {
    const List<std::string>& granted =
        Get::Service<ProgressStorageService>()->ProgressData()->StorePurchasesGranted;
    for (const EventIapItemPurchased& sale : List<EventIapItemPurchased>(_grantedInThisRun)) {
        if (granted.Contains(sale.Product.TransactionId)) continue;
        Log::Info(Format("The progress taken holds no sale {0} of '{1}', made before it came; "
                         "granted to it",
                         sale.Product.TransactionId, sale.ProductId));
        Grant(sale, false);
    }
}

void IapItemsService::OnIapItemPurchased(const EventIapItemPurchased& e) {
    if (!_isProgressLoaded) {
        _restoredItems.Add(e);
        return;
    }
    Grant(e, true);
}

void IapItemsService::Grant(const EventIapItemPurchased& e, bool withGems) {
    const Shared<IAPItemInfo> item = Find(e.ProductId);
    // Left with the store, which delivers it again at a later start.
    if (!item) return;

    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    const std::string& transaction = e.Product.TransactionId;
    List<std::string>& granted = storage->ProgressData()->StorePurchasesGranted;
    // A store restores a product that is not consumed under the transaction that sold it. What a
    // restore brings back, the progress may have lost since (a copy from elsewhere, the record of
    // purchases set aside), so it is granted again as a restore, which gives nothing twice.
    const bool isGranted = !transaction.empty() && granted.Contains(transaction);
    const bool isKept = item->GetProductType() == ProductType::NonConsumable;
    if (isGranted && !isKept) {
        Log::Info(Format("The store delivered the purchase {0} of '{1}' again; its rewards were "
                         "granted already",
                         transaction, e.ProductId));
        // What the installation's data keep of it (a manager) may be what was lost: their write
        // refused for good while the progress's landed, so that the store was never told. Owned or
        // not, it is granted again, which gives nothing twice.
        ApplyRestoreIapRewards(*item->GetRewardArray(), true);
        // Confirmed once its write lands, unless that happened already; and once the
        // installation's count of it is kept, which a lost file of them counted again.
        if (!_unconfirmed.Any(
                [&](const GrantedPurchase& p) { return p.Sold.TransactionId == transaction; })) {
            _unconfirmed.Add({.Sold = e.Product,
                              .AfterWrite = storage->WrittenUpTo() - 1,
                              .InstallationSave = Installation().LastSave()});
            ConfirmWrittenPurchases();
        }
        return;
    }
    const int writtenBefore = storage->LastWrite();

    RewardArray rewards = DeepCopy(*item->GetRewardArray());
    if (!withGems) rewards.HardCurrency->SetAmount(0);
    const auto& bonuses = Get::Service<SubscriptionBonusService>();
    if (bonuses && bonuses->IsBonusActive(SubscriptionBonusType::IapGemsBonus) &&
        rewards.HardCurrency->Amount() > 0) {
        const float value = bonuses->GetBonusValue(SubscriptionBonusType::IapGemsBonus);
        rewards.HardCurrency->SetAmount(
            ToInt(value * static_cast<float>(rewards.HardCurrency->Amount())));
    }

    // A product sold under its second id was requested under that id: it is no restore. A
    // non-consumable is a restore only when this install had it before, and not when this device
    // asked for it, also where another request followed before the store answered.
    const InstallationDataModel& installation = *Installation().Model();
    const bool isRestore =
        isGranted ||
        (!IsAsked(installation, item->StoreId()) && !IsAsked(installation, SoldAs(*item)) &&
         isKept &&
         Get::Service<IapAvailableService>()->WasBoughtBefore(item->StoreId(), transaction));
    // The gems take ids from the transaction: granted again after a kill that came before the
    // progress was written, they are the changes that the gems ledger may hold already.
    const auto grant = [&] {
        if (isRestore) {
            ApplyRestoreIapRewards(rewards);
        } else {
            for (const Shared<RewardDataEntity>& reward : rewards.GetArray())
                Get::Service<InventoryService>()->AddItem(*reward, item->StoreId(), true);
        }
    };
    if (transaction.empty()) {
        grant();
    } else {
        Get::Service<CurrencySystem>()->WithChangeIdsFrom("store/" + transaction, grant);
        if (!isGranted) granted.Add(transaction);
        if (!isGranted && withGems) {
            _grantedInThisRun.Add(e);
            if (_grantedInThisRun.Count() > MostPurchasesGrantedKept) _grantedInThisRun.RemoveAt(0);
        }
        // A copy from elsewhere may hold any number: only the latest are kept, in one pass.
        if (granted.Count() > MostPurchasesGrantedKept) {
            List<std::string> latest;
            for (int i = granted.Count() - MostPurchasesGrantedKept; i < granted.Count(); ++i)
                latest.Add(granted[i]);
            granted = std::move(latest);
        }
    }
    if (!isGranted) TrackPurchaseSuccessAnalytics(e.Product, e.PurchaseToken);
    Publish(EventShopItemPurchased{.Item = item, .LocalizedTitle = e.LocalizedTitle});
    // Written at once: the store keeps delivering the purchase until a write holds it, of the
    // progress and of the installation's data, which keep its count and a manager it gave.
    Installation().Save();
    if (!transaction.empty())
        _unconfirmed.Add({.Sold = e.Product,
                          .AfterWrite = writtenBefore,
                          .InstallationSave = Installation().LastSave()});
    storage->ForceSaveProgress(false, true);
    ConfirmWrittenPurchases();
}

void IapItemsService::ConfirmWrittenPurchases() {
    if (_unconfirmed.IsEmpty()) return;
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    if (!storage) return;
    for (const GrantedPurchase& purchase : List<GrantedPurchase>(_unconfirmed)) {
        if (storage->WrittenUpTo() <= purchase.AfterWrite ||
            Installation().SavedUpTo() < purchase.InstallationSave)
            continue;
        _unconfirmed.RemoveAll([&](const GrantedPurchase& p) {
            return p.Sold.TransactionId == purchase.Sold.TransactionId;
        });
        _iapManager->ConfirmPendingPurchase(purchase.Sold);
    }
}

// Only what a restore must bring back again: managers, also those of the weekly offers, and the
// season pass. Each is owned or not, so granting it again gives nothing twice; currencies and
// items are not granted again.
void IapItemsService::ApplyRestoreIapRewards(const RewardArray& rewards, bool isManagersOnly) {
    for (const Shared<RewardDataEntity>& reward : rewards.GetArray()) {
        const RewardType type = reward->GetRewardType();
        if (type == RewardType::Manager || (type == RewardType::GamePass && !isManagersOnly)) {
            Get::Service<InventoryService>()->AddItem(*reward, "Restore", true);
        } else if (type == RewardType::WeeklyOffer) {
            const Shared<IAPItemInfo> named = Find(reward->GetRewardSubType());
            if (named) ApplyRestoreIapRewards(*named->GetRewardArray(), isManagersOnly);
        }
    }
}

void IapItemsService::TrackPurchaseSuccessAnalytics(const Product& product,
                                                    const std::string& token) {
    const Shared<IAPItemInfo> item = _ecoLookup.Values().FirstOrDefault([&](const auto& entry) {
        return entry->StoreId() == product.Id || entry->CustomStoreId() == product.Id;
    });
    InstallationDataModel& installation = *Installation().Model();
    const std::string& transaction = product.TransactionId;
    if (!item || !IsAsked(installation, product.Id) ||
        (!transaction.empty() && installation.ReportedSales.Contains(transaction)))
        return;

    // The sale is noted reported in the write that clears the request's id, and the reports go as
    // soon as that write is on disk, before anything else is written: a kill before it leaves the
    // request for the sale that the store delivers again, and a kill after it finds them sent.
    ForgetAsked(installation, product.Id);
    if (!transaction.empty()) {
        installation.ReportedSales.Add(transaction);
        if (installation.ReportedSales.Count() > MostPurchasesGrantedKept)
            installation.ReportedSales.RemoveAt(0);
    }
    const int refusedBefore = Utils::RefusedWrites();
    Installation().Save();
    Utils::FinishPendingWrites();
    const UnreportedPurchase sale{.Item = item,
                                  .Sold = product,
                                  .Token = token,
                                  .InstallationSave = Installation().LastSave()};
    // On a disk that refused a write, they wait for one of the installation's to land.
    if (Utils::RefusedWrites() == refusedBefore)
        Report(sale);
    else
        _unreported.Add(sale);
    StampLastPurchaseDay();
    Get::Service<AppRatingService>()->PurchaseSuccess(product.Id);
    Get::Service<FirebaseService>()->UpdateUserProperty();
}

void IapItemsService::Report(const UnreportedPurchase& purchase) {
    const std::string& adjustId = purchase.Item->AdjustId();
    Get::Service<AcquisitionEventService>()->TrackPurchase(purchase.Sold, purchase.Token,
                                                           IsBlank(adjustId) ? "" : adjustId);
    FennowKit().TrackPurchase(purchase.Sold);
    Events().PurchaseSuccess(*purchase.Item, purchase.Token, purchase.Sold);
}

void IapItemsService::ReportWrittenPurchases() {
    if (_unreported.IsEmpty() || Installation().SavedUpTo() < _unreported.First().InstallationSave)
        return;
    for (const UnreportedPurchase& purchase : std::exchange(_unreported, {})) {
        if (Installation().SavedUpTo() < purchase.InstallationSave)
            _unreported.Add(purchase);
        else
            Report(purchase);
    }
}

void IapItemsService::OnRequestRestorePurchases() {
    _iapManager->RestorePurchases(
        {this, [](bool success) { Publish(EventPurchaseRestoreResult{.Success = success}); }});
}

void IapItemsService::IapServiceOnUpdateSubscriptionInfo(const SubscriptionIAPData& data) {
    Publish(Shop::View::EventSubscriptionStatusUpdate{.SubscriptionIapData = data});
}

} // namespace Source

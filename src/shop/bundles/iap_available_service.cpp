#include "shop/bundles/iap_available_service.h"

#include "cards/model/card_events.h"
#include "core/storage/utils.h"
#include "engine/base/random.h"
#include "events/model/live_events.h"
#include "quests/model/tutorial_events.h"
#include "services/model/ads_events.h"
#include "shop/bundles/iap_condition_utils.h"
#include "shop/model/iap_events.h"
#include "shop/model/shop_save_records.h"
#include "state/balance/economy_utils.h"
#include "state/model/events/progress_events.h"
#include "state/model/events/reward_events.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "ui/calendar/date_time_utils.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {
namespace {

constexpr int RecentPurchases = 10;
// Far more sales than a store delivers before it is told of the first one's grant.
constexpr int CountedTransactionsKept = 100;

} // namespace

void IapAvailableService::PreInit(EventVariable<int>&) {
    _progressStorage = Get::Service<ProgressStorageService>();
    _progressSurfing = Get::Service<ProgressSurfingService>();
    _gameTime = Get::Service<GameTimeService>();
    _installation = Get::Service<Data::InstallationDataStorageService>();
    // Before the triggers of the same event, which need the catalogue.
    Subscribe<EventProgressLoaded>(&IapAvailableService::OnProgressLoaded);
}

void IapAvailableService::Init() {
    _gameTime->OnRealTimeSecond.Add(this, &IapAvailableService::OnRealTimeSecond);
    Utils::OnSaveWritten().Add(this, [this](const std::string&, bool) { CountWrittenChests(); });
    using enum OpenConditionType;
    Subscribe<EventProgressLoaded>(&IapAvailableService::OnProgressLoadedTriggers);
    Subscribe<EventLocationStarsChanged>([this] { CheckAllBundles(Progress); });
    Subscribe(&IapAvailableService::OnIapItemPurchased);
    Subscribe(&IapAvailableService::OnPetChestBought);
    Subscribe<EventPaidOfferPurchased>([this] { CheckAllBundles(ManagerBought); });
    Subscribe(&IapAvailableService::OnLocationTravel);
    Subscribe<EventLocationLoaded>([this] { CheckAllBundles(MoreThanXSessionsOnQuestbook); });
    Subscribe(&IapAvailableService::OnLocationEventFinished);
    SubscribeOnView(&IapAvailableService::OnTokenEventFinished);
    Subscribe<EventTutorialModuleCompleted>([this] { CheckAllBundles(TutorialModuleCompleted); });
    Subscribe<EventRWWatched>([this] {
        CheckAllBundles(AdsVideoWatchedCount);
        CheckAllBundles(RWMoreDayThan);
    });
    Subscribe<EventBuildingPurchased>([this] { CheckAllBundles(PurchasedService); });
    Subscribe(&IapAvailableService::OnSpecialEventActivated);
    SubscribeOnView(&IapAvailableService::OnBundleShowed);
    SubscribeOnView(&IapAvailableService::OnBundleSkiped);
}

List<Shared<ActiveIapModel>>& IapAvailableService::ActiveRecords() const {
    return _progressSurfing->Progress()->ActiveIapsModel;
}

InstallationDataModel& IapAvailableService::Installation() const { return *_installation->Model(); }

void IapAvailableService::OnProgressLoaded() {
    _economy = EconomyUtils::GetEconomy<ShopEconomy>();
    _bundles.Clear();
    for (const Shared<IapEconomyData>& entry : _economy->IapsEconomy) {
        // The first of two entries with one store id is the one that counts.
        if (!_bundles.TryAdd(entry->StoreId, entry))
            Log::Error("The shop's catalogue lists " + entry->StoreId + " twice");
    }
    // A one-time bundle that was shown before the game closed has had its chance.
    const List<Shared<ActiveIapModel>> records = ActiveRecords();
    for (const Shared<ActiveIapModel>& record : records) {
        const Shared<IapEconomyData>* entry = _bundles.Find(record->StoreId.value_or(""));
        if (!entry || (*entry)->BundleType != BundleType::OneTime || !(*entry)->IsActive ||
            !record->IsShowed)
            continue;
        Publish(EventExpiredBundles{.BundleModels = {record}});
    }
    // Chests that a progress read from disk holds were bought: counted unless the installation
    // counts them already.
    List<std::string> written;
    for (const auto& [id, key] : _progressStorage->ProgressData()->ChestPurchasesToCount)
        if (!_chestsToCount.Any([&](const auto& chest) { return chest.second == id; }))
            written.Add(id);
    if (!written.IsEmpty()) CountChests(written);
    _progressStorage->SaveProgress();
}

void IapAvailableService::OnProgressLoadedTriggers() {
    CheckAllBundles(OpenConditionType::MoreTime);
    CheckAllBundles(OpenConditionType::MoreDayThan);
}

Shared<IapEconomyData> IapAvailableService::EntryOf(const std::string& storeId) const {
    if (const Shared<IapEconomyData>* entry = _bundles.Find(storeId)) return *entry;
    // The catalogue may have grown since it was read.
    return _economy ? _economy->IapsEconomy.FirstOrDefault([&](const Shared<IapEconomyData>& each) {
        return each->StoreId == storeId;
    })
                    : nullptr;
}

void IapAvailableService::CheckAllBundles(OpenConditionType trigger,
                                          const List<std::string>& args) {
    if (!_economy) return;
    List<BundlePair> opened;
    // A pass may run inside another; both work on the live lists.
    const List<Shared<IapEconomyData>> catalogue = _economy->IapsEconomy;
    for (const Shared<IapEconomyData>& entry : catalogue) {
        if (ActiveRecords().Any([&](const Shared<ActiveIapModel>& record) {
                return record->StoreId == entry->StoreId;
            }))
            continue;
        if (!entry->IsActive || Installation().BundleExpiredData.Contains(entry->StoreId)) continue;
        if (!IapConditionUtils::TryActivateBundle(*entry, trigger, args)) continue;
        if (IapConditionUtils::TryCloseBundle(*entry)) continue;
        int start = DateTimeUtils::GetCurrentTime();
        for (const OpenCondition& condition : entry->OpenConditions)
            if (condition.OpenConditionType == OpenConditionType::Delay)
                start += IapConditionUtils::MinutesToSeconds(condition.ConditionParam).value_or(0);
        const auto record = Make<ActiveIapModel>(entry->StoreId, start, false);
        ActiveRecords().Add(record);
        opened.Add({entry, record});
    }
    if (!opened.IsEmpty()) Publish(EventAddedNewBundles{.BundleModels = std::move(opened)});
}

void IapAvailableService::CheckCloseCondition() {
    _expiredBundleModels.Clear();
    if (_bundles.IsEmpty()) return;
    const List<Shared<ActiveIapModel>> records = ActiveRecords();
    for (const Shared<ActiveIapModel>& record : records) {
        const Shared<IapEconomyData> entry = EntryOf(record->StoreId.value_or(""));
        if (!entry) {
            ActiveRecords().Remove(record);
            continue;
        }
        if (!IapConditionUtils::TryCloseBundle(*entry)) continue;
        _expiredBundleModels.Add(record);
        ActiveRecords().Remove(record);
    }
    if (!_expiredBundleModels.IsEmpty())
        Publish(EventExpiredBundles{.BundleModels = _expiredBundleModels});
}

void IapAvailableService::ExpireAndOpenFollowers(const List<Shared<ActiveIapModel>>& records) {
    // All are marked first: otherwise the pass for one could open again another that has just
    // closed with it.
    for (const Shared<ActiveIapModel>& record : records)
        Installation().BundleExpiredData.Add(record->StoreId.value_or(""));
    for (const Shared<ActiveIapModel>& record : records)
        CheckAllBundles(OpenConditionType::ExpiredBundleID, {record->StoreId.value_or("")});
}

void IapAvailableService::OnRealTimeSecond() {
    CheckCloseCondition();
    if (_expiredBundleModels.IsEmpty()) return;
    // A nested pass may start a close pass of its own, so walk a copy.
    ExpireAndOpenFollowers(List<Shared<ActiveIapModel>>(_expiredBundleModels));
    // Written at once: a progress saved without the record, beside installation data without the
    // expiry, would open the bundle again at the next start.
    _installation->Save();
    _progressStorage->SaveProgress();
}

bool IapAvailableService::WasBoughtBefore(const std::string& storeId,
                                          const std::string& transaction) const {
    // The count holds this sale already. A sale delivered before, in an earlier run or earlier in
    // this one, was counted then; a delivery without a transaction counts each time.
    const bool isDeliveredBefore = !transaction.empty() && (!_countedAnew.Contains(transaction) ||
                                                            _deliveries.GetOr(transaction) > 1);
    return Installation().IapPurchaseData.GetOr(storeId) > (isDeliveredBefore ? 0 : 1);
}

void IapAvailableService::OnIapItemPurchased(const EventIapItemPurchased& e) {
    InstallationDataModel& installation = Installation();
    const std::string& transaction = e.Product.TransactionId;
    if (!transaction.empty()) _deliveries.GetOrAdd(transaction) += 1;
    // The store delivers a sale again until the game confirms it, also after a kill that came
    // after this count was written: counted twice, it would close a bundle sold a number of times
    // or pass by an offer for the gem packs bought one sale early.
    if (transaction.empty() || !installation.CountedTransactions.Contains(transaction)) {
        if (!transaction.empty()) {
            installation.CountedTransactions.Add(transaction);
            if (installation.CountedTransactions.Count() > CountedTransactionsKept)
                installation.CountedTransactions.RemoveAt(0);
            _countedAnew.Add(transaction);
        }
        installation.IapPurchaseData.GetOrAdd(e.ProductId) += 1;
        // The backend receives the list as it stands, both copies included.
        installation.EventsPurchases.Add(e.ProductId);
        installation.EventsPurchases.Add(e.ProductId);
        installation.LastTenIaps.Add(e.ProductId);
        while (installation.LastTenIaps.Count() > RecentPurchases)
            installation.LastTenIaps.RemoveAt(0);
        _installation->Save();
    } else {
        Log::Info(Format("The store delivered the purchase {0} of '{1}' again; it was counted "
                         "already",
                         transaction, e.ProductId));
    }

    using enum OpenConditionType;
    CheckAllBundles(PurchasedIap, {e.ProductId});
    CheckAllBundles(Payer, {e.ProductId});
    const Shared<IapEconomyData> entry =
        _economy ? _economy->IapsEconomy.FirstOrDefault([&](const Shared<IapEconomyData>& each) {
            return each->StoreId == e.ProductId;
        })
                 : nullptr;
    if (entry && entry->BundleType == BundleType::Gem)
        CheckAllBundles(GemBoughtCount, {e.ProductId});
    // What the purchase closed goes, but it does not count as expired.
    CheckCloseCondition();
}

// A chest bought for gems is counted in the installation's data once the progress holding it, with
// its price, is on disk, and the progress keeps it until that count is on disk too: a kill between
// the two files' writes neither counts a chest that was never bought nor loses one that was.
void IapAvailableService::OnPetChestBought(const EventPetChestBought& e) {
    const std::string id = Random::NewGuid();
    _progressStorage->ProgressData()->ChestPurchasesToCount.Set(id,
                                                                "Chest" + NameOf(e.ChestRarity));
    _chestsToCount.Add({_progressStorage->LastWrite(), id});
    CountWrittenChests();
}

void IapAvailableService::CountWrittenChests() {
    const int written = _progressStorage->WrittenUpTo();
    List<std::string> ids;
    for (const auto& [afterWrite, id] : _chestsToCount)
        if (afterWrite < written) ids.Add(id);
    _chestsToCount.RemoveAll([&](const auto& chest) { return chest.first < written; });
    if (!ids.IsEmpty()) CountChests(ids);
    if (_countedChests.IsEmpty() || _installation->SavedUpTo() < _countedChestsSave) return;
    const Shared<PlayerProgressData>& progress = _progressStorage->ProgressData();
    if (!progress) return;
    for (const std::string& id : std::exchange(_countedChests, {}))
        progress->ChestPurchasesToCount.Remove(id);
    _progressStorage->SaveProgress();
}

void IapAvailableService::CountChests(const List<std::string>& ids) {
    const Shared<PlayerProgressData>& progress = _progressStorage->ProgressData();
    if (!progress) return;
    InstallationDataModel& installation = Installation();
    for (const std::string& id : ids) {
        const std::string* key = progress->ChestPurchasesToCount.Find(id);
        if (!key) continue;
        if (!installation.CountedTransactions.Contains(id)) {
            installation.ChestPurchaseData.GetOrAdd(*key) += 1;
            installation.CountedTransactions.Add(id);
            if (installation.CountedTransactions.Count() > CountedTransactionsKept)
                installation.CountedTransactions.RemoveAt(0);
        }
        _countedChests.Add(id);
    }
    _installation->Save();
    _countedChestsSave = _installation->LastSave();
    CheckAllBundles(OpenConditionType::TriggerChest);
}

void IapAvailableService::OnLocationTravel(const EventLocationTravel& e) {
    CheckAllBundles(OpenConditionType::OpenNewLocation, {e.ToLocationId});
    CheckAllBundles(OpenConditionType::FirstEventLocationEnter, {e.ToLocationId});
}

void IapAvailableService::OnLocationEventFinished(const EventLocationEventFinished& e) {
    InstallationDataModel& installation = Installation();
    if (_economy) {
        for (const Shared<IapEconomyData>& entry : _economy->IapsEconomy)
            if (entry->LocationType == e.LocationModel->LocationType)
                installation.BundleExpiredData.Remove(entry->StoreId);
    }
    installation.EventsPurchases.Clear();
    _installation->Save();
    CheckAllBundles(OpenConditionType::FirstEventLocationEnter, {e.LocationModel->Id.value_or("")});
}

void IapAvailableService::OnTokenEventFinished(const EventTokenEventFinished& e) {
    if (_economy) {
        for (const Shared<IapEconomyData>& entry : _economy->IapsEconomy) {
            const bool isTied = entry->OpenConditions.Any([&](const OpenCondition& condition) {
                return condition.OpenConditionType == OpenConditionType::SpecialEventStarted ||
                       condition.ConditionParam == e.EventId;
            });
            if (isTied)
                Installation().BundleExpiredData.RemoveAll(
                    [&](const std::string& id) { return id == entry->StoreId; });
        }
    }
    _installation->Save();
}

void IapAvailableService::OnSpecialEventActivated(const EventSpecialEventActivated& e) {
    CheckAllBundles(OpenConditionType::SpecialEventStarted, {e.EventId});
}

void IapAvailableService::OnBundleShowed(const EventBundleShowed& e) {
    if (!e.BundleModel) return;
    e.BundleModel->IsShowed = true;
    _progressStorage->SaveProgress();
}

void IapAvailableService::OnBundleSkiped(const EventBundleSkiped& e) {
    if (!e.BundleModel) return;
    // Passing by one one-time bundle passes by all of them.
    const List<Shared<ActiveIapModel>> expired =
        ActiveRecords().Where([&](const Shared<ActiveIapModel>& record) {
            const Shared<IapEconomyData> entry = EntryOf(record->StoreId.value_or(""));
            return entry && entry->BundleType == BundleType::OneTime && entry->IsActive;
        });
    if (expired.IsEmpty()) return;
    for (const Shared<ActiveIapModel>& record : expired) ActiveRecords().Remove(record);
    Publish(EventExpiredBundles{.BundleModels = expired});
    ExpireAndOpenFollowers(expired);
    _progressStorage->SaveProgress();
    _installation->Save();
}

} // namespace Source

/*
 * Two outputs are built from the active bundle records in the player's progress: the list in
 * ViewVars().Bundles, which RefreshBundles rebuilds, and the popup queue, which UpdateBundleQueue
 * fills. Start times go into a delay table in the session statistic when progress loads or bundles
 * are added. The game tick takes an entry out once its time has passed, and ShowBundles then
 * gathers the due bundles, merges them into the queue and passes it to ShowPopup. Forced kinds
 * leave that path and open at once in a map of their own. Sorting records by kind needs the shop
 * catalogue, so EntryOf loads it on first use.
 */
#include "shop/bundles/bundle_view_service.h"

#include "core/settings/bundle_settings.h"
#include "core/settings/settings_linker.h"
#include "core/text/string_utils.h"
#include "engine/assets/asset_library.h"
#include "shop/bundles/new_bundles_window.h"
#include "shop/model/iap_item_info.h"
#include "shop/model/shop_save_records.h"
#include "shop/weekly/weekly_offer_service.h"
#include "state/balance/economy_utils.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/session_statistic.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/location_events.h"

namespace Source {
namespace {

// Goes only with the request to PopupQueueService; a forced popup bypasses that queue and has no
// use for it.
constexpr int NewBundlesPriority = 4;

bool IsIn(BundleType type, std::initializer_list<BundleType> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The kinds of bundle that stay in the shop while they are open.
bool IsShownInShop(BundleType type) {
    using enum BundleType;
    // OneTime is absent, so such a bundle is offered by popup but GetBundlesArray leaves it out.
    return IsIn(type, {Regular, TimeLimited, TimeLimitedNoForced, Subscription, PopupBundle,
                       MergeEvent, MergeEventTimeLimited});
}

// The kinds of bundle whose popup waits for their start time.
bool IsDelayed(BundleType type) {
    using enum BundleType;
    return IsIn(type, {TimeLimited, OneTime, PopupBundle, MergeEvent, MergeEventTimeLimited});
}

// The kinds of bundle that the popup pushes.
bool IsPushed(BundleType type) {
    using enum BundleType;
    // MergeEvent is delayed and forced but not listed here, so GetCombinedArray never returns it;
    // in this class it reaches the queue through OnOpenedShowedBundle.
    return IsIn(type, {TimeLimited, OneTime, PopupBundle, MergeEventTimeLimited});
}

// The kinds of bundle that are shown at once, over the other windows.
bool IsForced(BundleType type) {
    using enum BundleType;
    return IsIn(type, {PopupBundle, MergeEvent, MergeEventTimeLimited});
}

// The pointer leads into the entry's own list, so it is valid only while the entry lives and that
// list is unchanged. Null means no condition of this type.
const OpenCondition* FirstCondition(const IapEconomyData& entry, OpenConditionType type) {
    for (const OpenCondition& condition : entry.OpenConditions)
        if (condition.OpenConditionType == type) return &condition;
    return nullptr;
}

int PriorityOf(const IapEconomyData& entry) {
    const OpenCondition* condition = FirstCondition(entry, OpenConditionType::BundleGroupPriority);
    // A missing condition and an unparsable number both count as priority 0.
    return condition ? ParseInt(condition->ConditionParam).value_or(0) : 0;
}

// This is the live list of the save, not a copy: loops over it must not add or remove records.
List<Shared<ActiveIapModel>>& ActiveBundles() {
    return Get::Service<ProgressStorageService>()->ProgressData()->ActiveIapsModel;
}

// Maps a store id to the start time its popup waits for. An entry is removed when it falls due.
Map<std::string, int>& DelayTable() {
    return Get::Service<Data::GameStatisticService>()->GetSessionStatistic()->BundleDelayArray;
}

} // namespace

void BundleViewService::PreInit(EventVariable<int>&) {
    Subscribe(&BundleViewService::OnAddedNewBundles);
    Subscribe(&BundleViewService::OnExpiredBundles);
    Subscribe<EventProgressLoaded>(&BundleViewService::OnProgressLoaded);
    // ForceEvent announces the current value again for the newly loaded location; the list itself
    // is not rebuilt.
    Subscribe<EventLocationLoaded>([] { Get::ViewVars().Bundles.ForceEvent(); });
    // Nothing is shown here. The next tick runs UpdateDelayArray, which finds the entries that
    // fell due while the lock was on.
    SubscribeOnView<EventUnlockBundleViewService>([this] { IsShowLocked = false; });
    SubscribeOnView(&BundleViewService::OnOpenedShowedBundle);
    Get::Service<GameTimeService>()->OnGameTimeTick.Add(this, [this] { OnGameTimeTick(); });
}

void BundleViewService::LoadEconomy() {
    _shopEconomy = EconomyUtils::GetEconomy<ShopEconomy>();
    _weeklyOffersEconomy = EconomyUtils::GetEconomy<WeeklyOffersEconomy>();
    _isEconomyLoaded = true;
}

// Null when the catalogue has no such id, which callers must check: a saved record can outlive its
// entry.
Shared<IapEconomyData> BundleViewService::EntryOf(const std::string& storeId) {
    if (!_isEconomyLoaded) LoadEconomy();
    return _shopEconomy->IapsEconomy.FirstOrDefault(
        [&](const Shared<IapEconomyData>& item) { return item->StoreId == storeId; });
}

// Runs on each progress load. The catalogue is read anew before RefreshBundles because EntryOf
// loads it only while the flag is unset and would otherwise go on using the previous one.
void BundleViewService::OnProgressLoaded() {
    for (const Shared<ActiveIapModel>& record : ActiveBundles()) AddDelayPopupOpeningTime(*record);
    LoadEconomy();
    RefreshBundles();
    // The lock holds back popups only; the shop's list has been rebuilt by now.
    if (IsShowLocked) return;
    const std::optional<BundleCollectionMap> combined = GetCombinedArray();
    if (!combined || combined->IsEmpty()) return;
    const Handle<NewBundlesWindow> window =
        PopupManager::Instance()->GetPopupByType<NewBundlesWindow>(PopupType::NewBundlesWindow);
    // Only a window already on screen is updated here. Opening one is left to the delay table.
    if (window && window->IsShowed()) window->Refresh(Make<BundleCollectionMap>(*combined));
    Publish(EventBundlesUpdated{});
}

void BundleViewService::AddDelayPopupOpeningTime(const ActiveIapModel& record) {
    // A bundle already shown needs no popup, and an id already in the table keeps its first start
    // time.
    if (record.IsShowed || DelayTable().Contains(record.StoreId.value_or(""))) return;
    DelayTable().Add(record.StoreId.value_or(""), record.StartUnixTime);
}

void BundleViewService::OnAddedNewBundles(const EventAddedNewBundles& e) {
    if (e.BundleModels.IsEmpty()) return;
    // Other kinds, such as Regular, get no delay entry and simply appear in the shop's list.
    for (const BundlePair& pair : e.BundleModels)
        if (IsDelayed(pair.Entry->BundleType)) AddDelayPopupOpeningTime(*pair.Model);
    Publish(EventBundlesUpdated{});
    UpdateDelayArray();
    // Needed even after UpdateDelayArray, which rebuilds the list only when an entry falls due and
    // does nothing while locked.
    RefreshBundles();
    for (const BundlePair& pair : e.BundleModels) {
        Log::Info(StringUtils::AddColorTag("BundleAdded: ", "FF0000") +
                  StringUtils::AddColorTag(pair.Model->StoreId.value_or(""), "FF00FF"));
    }
}

void BundleViewService::OnExpiredBundles(const EventExpiredBundles& e) {
    if (e.BundleModels.IsEmpty()) return;
    // The views hear of the expiry before the bundle list is rebuilt.
    ViewEventBus::Publish(e);
    PublishBundles();
}

void BundleViewService::PublishBundles() {
    Publish(EventBundlesUpdated{});
    RefreshBundles();
}

// A bundle whose start time comes gets its place in the shop and on the HUD then, whether or not
// its popup waits for it.
void BundleViewService::OnGameTimeTick() {
    // RefreshBundles moves the mark on, so each start time causes one rebuild rather than one per
    // tick.
    if (_nextBundleStart && DateTimeUtils::GetCurrentTime() >= *_nextBundleStart) RefreshBundles();
    UpdateDelayArray();
}

void BundleViewService::RefreshBundles() {
    const int now = DateTimeUtils::GetCurrentTime();
    // Finds the earliest start still ahead. With starts 50, 120 and 300 at time 100 it keeps 120;
    // the rebuild at 120 then keeps 300. With none ahead it stays unset and the tick skips the
    // rebuild.
    _nextBundleStart.reset();
    for (const Shared<ActiveIapModel>& record : ActiveBundles()) {
        if (record->StartUnixTime > now &&
            (!_nextBundleStart || record->StartUnixTime < *_nextBundleStart))
            _nextBundleStart = record->StartUnixTime;
    }
    Get::ViewVars().Bundles.SetValue(GetBundlesArray());
}

void BundleViewService::UpdateDelayArray() {
    if (IsShowLocked) return;
    const int now = DateTimeUtils::GetCurrentTime();
    for (const auto& [storeId, start] : DelayTable()) {
        // The start must be strictly past: an entry for 100 waits at time 100 and goes at 101.
        // GetCombinedArray accepts a start equal to now, so the bundle is surely due by then.
        if (start >= now) continue;
        // The key is copied because storeId refers into the entry being removed.
        DelayTable().Remove(std::string(storeId));
        RefreshBundles();
        ShowBundles();
        // The loop must end here, since the table has changed under it. Other due entries go on
        // later calls, though ShowBundles has already gathered their bundles.
        return;
    }
}

void BundleViewService::ShowBundles() {
    // UpdateBundleQueue returns false when nothing is due, so no empty popup is requested.
    if (IsShowLocked || !UpdateBundleQueue(GetCombinedArray())) return;
    ShowPopup(_bubdleQueue, false);
    Publish(EventBundlesUpdated{});
}

// Returns nullopt when no pushed kind is active, and an empty map when some are but all are shown
// already or not yet started. Callers treat both as nothing to show.
std::optional<BundleCollectionMap> BundleViewService::GetCombinedArray() {
    List<BundlePair> due;
    for (const Shared<ActiveIapModel>& record : ActiveBundles()) {
        const Shared<IapEconomyData> entry = EntryOf(record->StoreId.value_or(""));
        if (entry && IsPushed(entry->BundleType)) due.Add({entry, record});
    }
    if (due.IsEmpty()) return std::nullopt;

    const int now = DateTimeUtils::GetCurrentTime();
    BundleCollectionMap result;
    // Groups in the order in which they are first met.
    List<std::pair<std::string, BundleCollection>> groups;
    for (const BundlePair& pair : due) {
        if (pair.Model->IsShowed || pair.Model->StartUnixTime > now) continue;
        const OpenCondition* group =
            FirstCondition(*pair.Entry, OpenConditionType::BundleGroupViewId);
        if (!group) {
            // Without a group the bundle forms a collection of its own under its store id.
            // Ungrouped A plus B and C sharing the group "x" give two collections: A alone, and
            // "x" with B and C.
            result.Set(pair.Model->StoreId.value_or(""), {pair});
            continue;
        }
        auto existing = std::find_if(groups.begin(), groups.end(), [&](const auto& each) {
            return each.first == group->ConditionParam;
        });
        if (existing != groups.end()) {
            (*existing).second.Add(pair);
        } else {
            groups.Add({group->ConditionParam, {pair}});
        }
    }
    for (auto& [id, pairs] : groups) {
        // Sorting waits until a group is complete, as its members arrive in save order.
        pairs.SortBy([](const BundlePair& pair) { return PriorityOf(*pair.Entry); });
        result.Set(id, pairs);
    }
    return result;
}

// Merges into the queue rather than replacing it, so collections from earlier calls stay. True
// means that data held something, even if every bundle was queued before.
bool BundleViewService::UpdateBundleQueue(const std::optional<BundleCollectionMap>& data) {
    if (!data || data->IsEmpty()) return false;
    for (const BundleCollectionMap::Entry& entry : data->Entries()) {
        if (BundleCollection* queued = _bubdleQueue->Find(entry.Key)) {
            for (const BundlePair& pair : entry.Collection) {
                // The same bundle can come in again on a later call while it is still unshown;
                // comparing store ids keeps it from appearing twice in a collection.
                const bool isThere = queued->Any([&](const BundlePair& other) {
                    return other.Model->StoreId == pair.Model->StoreId;
                });
                if (!isThere) queued->Add(pair);
            }
        } else {
            _bubdleQueue->Set(entry.Key, entry.Collection);
        }
        for (const BundlePair& pair : entry.Collection) {
            if (!IsForced(pair.Entry->BundleType)) continue;
            // A forced bundle gets a map holding only itself, so the window does not present the
            // rest of its group.
            const auto single = Make<BundleCollectionMap>();
            single->Set(entry.Key, {pair});
            ShowPopup(single, true);
            _bubdleQueue->Remove(pair.Model->StoreId.value_or(""));
        }
    }
    return true;
}

void BundleViewService::ShowPopup(const Shared<BundleCollectionMap>& queue, bool isForce) {
    if (!queue || queue->IsEmpty()) return;
    PopupManager& popups = *PopupManager::Instance();
    const Handle<NewBundlesWindow> window =
        popups.GetPopupByType<NewBundlesWindow>(PopupType::NewBundlesWindow);
    // An open window takes the new data whether forced or not, so a second one is never stacked on
    // it.
    if (window && window->IsShowed()) return window->Refresh(queue);
    const NewBundleArgs args{.Data = queue};
    if (isForce) return popups.ShowPopup(PopupType::NewBundlesWindow, args);
    Get::Service<PopupQueueService>()->RequestPopupShow(PopupType::NewBundlesWindow, args, {},
                                                        NewBundlesPriority);
}

void BundleViewService::OnOpenedShowedBundle(const EventOpenedShowedBundle& e) {
    const Shared<IapEconomyData> entry = EntryOf(e.StoreId);
    const Shared<ActiveIapModel> record = ActiveBundles().FirstOrDefault(
        [&](const Shared<ActiveIapModel>& each) { return each->StoreId == e.StoreId; });
    // Accepts only bundles already shown, the ones GetCombinedArray filters out, so that they can
    // be opened again.
    if (!entry || !record || !record->IsShowed) return;
    BundleCollectionMap single;
    single.Set(e.StoreId, {{entry, record}});
    if (!UpdateBundleQueue(single)) return;
    ShowPopup(_bubdleQueue, false);
    Publish(EventBundlesUpdated{});
}

Shared<OpenBundles> BundleViewService::GetBundlesArray() {
    const auto result = Make<OpenBundles>();
    const int now = DateTimeUtils::GetCurrentTime();
    for (const Shared<ActiveIapModel>& record : ActiveBundles()) {
        // Not started yet: RefreshBundles has noted the earliest such time and the tick builds the
        // list again then.
        if (record->StartUnixTime > now) continue;
        const Shared<IapEconomyData> entry = EntryOf(record->StoreId.value_or(""));
        if (!entry || !IsShownInShop(entry->BundleType)) continue;
        if (!result->TryAdd(entry, record)) {
            Log::Info(StringUtils::AddColorTag("Duplicate key ", "FF00FF") +
                      StringUtils::AddColorTag(record->StoreId.value_or(""), "FF0000"));
        }
    }
    return result;
}

// Copies, so that the shop's prices never reach the balance data.
Map<std::string, Shared<WeeklyOfferData>> BundleViewService::GetOffersArray() {
    if (!_isEconomyLoaded) LoadEconomy();
    // Published on every call, before the offers are built, even if the result is empty.
    Publish(EventWeeklyOfferUpdate{});
    Map<std::string, Shared<WeeklyOfferData>> result;
    const auto& weekly = Get::Service<WeeklyOfferService>();
    if (!weekly) return result;
    const auto& bought = Get::Service<ProgressStorageService>()->ProgressData()->WeeklyOfferModel;
    const List<Shared<IAPItemInfo>>& items = Get::ViewVars().IapItems.Value();
    for (const Shared<WeeklyOfferData>& original : _weeklyOffersEconomy->WeeklyOfferData) {
        const auto offer = Make<WeeklyOfferData>(*original);
        if (bought.Contains(offer->Id) || !weekly->IsActualOffer(*offer)) continue;
        // An offer tied to a store product needs both the product's details and an active record,
        // and takes the store's price. Others keep the price from the balance data.
        if (!offer->IapId.empty()) {
            const Shared<IAPItemInfo> item = items.FirstOrDefault(
                [&](const Shared<IAPItemInfo>& each) { return each->StoreId() == offer->IapId; });
            const bool isOpen = ActiveBundles().Any([&](const Shared<ActiveIapModel>& record) {
                return record->StoreId == offer->IapId;
            });
            if (!item || !isOpen) continue;
            offer->Price = item->LocalizePrice;
        }
        // Works back from the discounted price: 7.5 at a discount of 25 gives 7.5 * 100 / 75 = 10.
        // It must follow the price assignment above, and the discount must be below 100.
        offer->RegularPrice = offer->Price * 100.0f / (100.0f - offer->Discount);
        result.Set(offer->Id, offer);
    }
    return result;
}

Handle<Node> BundleViewService::CreateBundleContainer(const std::string& key,
                                                      int dataAmount) const {
    if (key.empty()) return {};
    const auto& settings = Get::Settings().BundleSettings;
    if (settings) {
        if (Handle<Node> registered = settings->IAPBundlePrefabDictionary.GetIAPBundlePrefab(key))
            return registered;
    }
    // Used when settings are absent or hold no prefab for the key. Any amount other than 1, zero
    // included, gets the double layout.
    return Resources().LoadTemplate(dataAmount == 1 ? "Bundles/Bundle_Default"
                                                    : "Bundles/Bundle_Double_Default");
}

Handle<Node> BundleViewService::CreateWeeklyOfferContainer(const std::string& key) const {
    if (key.empty()) return {};
    const auto& settings = Get::Settings().BundleSettings;
    if (settings) {
        if (Handle<Node> registered =
                settings->WeeklyOfferPrefabDictionary.GetWeeklyOfferContainer(key))
            return registered;
    }
    return Resources().LoadTemplate("Bundles/WeeklyOffer_Default");
}

} // namespace Source

/*
 * Rolls the merge shop's limited offers from the balance data, keeps them in the board with a
 * common expiry, and sells offers, chests and early rolls. A roll goes from `GetShopItems` into
 * the view variables and the board, and its listeners are told last. The clock's tick publishes
 * the expiry event, which leads back to `UpdateShopItems` and the next roll. Purchases deliver
 * inside the storage service's `PayFor`, so that goods and payment record reach the file together.
 * The shop opens and rolls only after `InitService` has given it an economy.
 */
#include "merge/shop/merge_shop_service.h"

#include "core/events/buses.h"
#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "core/time/unix_time.h"
#include "engine/base/random.h"
#include "merge/model/merge_events.h"
#include "merge/rewards/merge_reward_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/shop/merge_shop_windows.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "services/ads/ads_service.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/events/progress_events.h"
#include "state/wallet/currency_system.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"

namespace Source {
namespace {

// Empty until a board is first loaded, so callers test it before use.
const Shared<MergeModel>& Board() { return Get::Service<MergeStorageService>()->Model(); }

// These four values are an offer's identity. Price, chance and count are not compared, so two
// records that differ only in those count as one offer and are not rolled side by side.
template <class A, class B> bool IsSameOffer(const A& a, const B& b) {
    return a.MergeElementType == b.MergeElementType && a.ItemType == b.ItemType &&
           a.Level == b.Level && a.ShopItemTier == b.ShopItemTier;
}

// The saved item type is optional while the record's is a plain string, so an absent one needs a
// fallback before the two can be compared. For a saved offer this overload is preferred to the
// template.
bool IsSameOffer(const MergeShopItemModel& saved, const MergeShopItem& record) {
    return saved.MergeElementType == record.MergeElementType &&
           saved.ItemType.value_or("") == record.ItemType && saved.Level == record.Level &&
           saved.ShopItemTier == record.ShopItemTier;
}

// Lets a purchase find the saved counterpart of the offer on show. The count is left out because
// it is what a purchase changes.
bool IsSameOffer(const MergeShopItemModel& saved, const MergeShopItemViewOrigin& origin) {
    return saved.MergeElementType == origin.MergeElementType &&
           saved.ItemType.value_or("") == origin.ItemType && saved.Level == origin.Level &&
           saved.ShopItemTier == origin.ShopItemTier;
}

// The count is passed apart from the record: a new roll starts with the record's own, a restored
// offer with what is left of it.
Shared<MergeShopItemViewOrigin> OriginOf(const MergeShopItem& record, int buyCount) {
    return Make<MergeShopItemViewOrigin>(
        MergeShopItemViewOrigin{.MergeElementType = record.MergeElementType,
                                .BuyCount = buyCount,
                                .Price = record.Price,
                                .Level = record.Level,
                                .ItemType = record.ItemType,
                                .ShopItemTier = record.ShopItemTier,
                                .RewardArray = record.RewardArray});
}

// Listeners of the shop's lists must not break the roll.
template <class V> void Announce(const V& value) {
    // The value is already set when its listeners run, so a failure here is logged and loses none
    // of the data. Only exceptions derived from `std::exception` are caught.
    try {
        value.ForceEvent();
    } catch (const std::exception& failure) {
        Log::Error(Format("Showing the merge shop failed: {0}", failure.what()));
    }
}

void CloseRefreshWindow() {
    if (const auto& popups = PopupManager::Instance())
        popups->HidePopupByType(PopupType::MergeShopRefreshWindow);
}

} // namespace

void MergeShopService::Init() {
    // Returns a point between 0 and the given sum, which `GetShopItems` turns into a weighted
    // pick.
    RandomInRange = [](float sum) { return Random::Range(0.0f, sum); };
    SubscribeOnView<EventRequestOpenMergeShop>([this] { OpenShop(); });
    SubscribeOnView<EventRequestRefreshMergeShopItems>([this] { OpenRefreshWindow(); });
    SubscribeOnView<EventMergeItemPurchased>(
        [this](const EventMergeItemPurchased& e) { OnItemPurchased(e.ViewOrigin); });
    SubscribeOnView<EventMergeChestPurchased>(
        [this](const EventMergeChestPurchased& e) { OnChestPurchased(e.ViewOrigin); });
    SubscribeOnView<EventMergeShopItemsExpired>([this] { UpdateShopItems(); });
    SubscribeOnView(&MergeShopService::OnBundleSkipped);
    // Newly loaded progress gets a new roll with a new expiry, even when the saved offers still
    // had time left.
    Subscribe<EventProgressLoaded>([this] {
        if (_economy && Board()) RefreshItems();
    });
}

void MergeShopService::InitService(Shared<MergeEconomy> economy,
                                   Shared<EventGoalStateViewOrigin> eventOrigin) {
    _economy = std::move(economy);
    _eventOrigin = std::move(eventOrigin);
    if (!_shopEconomy) _shopEconomy = EconomyUtils::GetEconomy<ShopEconomy>();
    const Shared<MergeModel>& model = Board();
    // Every saved offer carries the same expiry, so the first speaks for all. It must be in the
    // view variable before `UpdateShopItems` below, which compares it with the current time to
    // choose between restoring the saved offers and rolling new ones.
    if (model && !model->MergeShopDataModel.IsEmpty()) {
        auto& finish = Get::ViewVars().MergeShopItemFinishRefreshTime;
        finish.Edit() = model->MergeShopDataModel[0].ItemExpiredTime;
        finish.ForceEvent();
    }
    LoadShopChests();
    UpdateShopItems();
    const auto& clock = Get::Service<GameTimeService>();
    // `InitService` may run again for another event; without the removal each run would add one
    // more handler to the tick.
    clock->OnGameTimeTick.RemoveAllOf(this);
    clock->OnGameTimeTick.Add(this, [this](TimeSpan, float) { UpdateTimer(); });
}

// Draws up to `ItemAmount` different offers for each tier, weighted by `Chance`. An offer already
// drawn leaves the pool, and the sum is taken again over the rest, so the chances need not add up
// to any fixed total.
List<Shared<MergeShopItemViewOrigin>> MergeShopService::GetShopItems() const {
    List<Shared<MergeShopItemViewOrigin>> result;
    if (!_economy) return result;
    for (const ShopItemTierData& tier : _economy->ShopItemTierData) {
        const List<const MergeShopItem*> candidates = [&] {
            List<const MergeShopItem*> found;
            for (const MergeShopItem& record : _economy->MergeShopEconomy) {
                // Points into the economy's own list, which nothing here changes, so the pointers
                // hold for the whole draw.
                if (record.ShopItemTier == tier.shopItemTier) found.Add(&record);
            }
            return found;
        }();
        for (int i = 0; i < tier.ItemAmount; ++i) {
            List<const MergeShopItem*> pool;
            float sum = 0;
            for (const MergeShopItem* record : candidates) {
                const bool isTaken =
                    result.Any([&](const auto& offer) { return IsSameOffer(*offer, *record); });
                if (isTaken) continue;
                pool.Add(record);
                sum += record->Chance;
            }
            // The tier has fewer different offers than slots; the remaining slots are left out.
            if (pool.IsEmpty()) break;
            // With chances 50, 30 and 20 the sum is 100. A draw of 60 passes the first record (60
            // > 50) and picks the second (60 <= 80). For the next slot the pool is 50 and 20 with
            // a sum of 70, where a draw of 60 picks the last record.
            const float r = RandomInRange(sum);
            float running = 0;
            for (const MergeShopItem* record : pool) {
                // The running total adds the chances in the same order as `sum` and ends at the
                // same value, so with the inclusive bound a draw of exactly `sum` still finds a
                // record.
                if (r <= running + record->Chance) {
                    result.Add(OriginOf(*record, record->BuyCount));
                    break;
                }
                running += record->Chance;
            }
        }
    }
    return result;
}

// Replaces the saved offers with `items` and starts a new period for them. Without a board or an
// economy neither the offers nor the expiry change.
void MergeShopService::UpdateShopItemsModel(const List<Shared<MergeShopItemViewOrigin>>& items) {
    const Shared<MergeModel>& model = Board();
    if (!model || !_economy) return;
    // A roll at 1000000 with a refresh time of 3600 expires at 1003600. A missing refresh time
    // counts as 0, which makes the offers due again at the next check.
    const int expiry = ToUnixTime32(
        DateTimeUtils::GetCurrentUnixTime() +
        MergeConstants::GetInt(*_economy, MergeConstants::Merge_ShopRefreshTime).value_or(0));
    model->MergeShopDataModel.Clear();
    for (const auto& offer : items) {
        model->MergeShopDataModel.Add({.MergeElementType = offer->MergeElementType,
                                       .ItemType = offer->ItemType,
                                       .ShopItemTier = offer->ShopItemTier,
                                       .Level = offer->Level,
                                       .ItemExpiredTime = expiry,
                                       .BuyCount = offer->BuyCount});
    }
    // In a bought refresh this runs within the delivery of `PayFor`, whose changes are written in
    // one go with the payment's record.
    Get::Service<MergeStorageService>()->Save();
    Get::ViewVars().MergeShopItemFinishRefreshTime.Edit() = expiry;
}

// Offers and expiry are both replaced before either is announced, so a listener never sees the new
// time beside the old offers.
void MergeShopService::RefreshItems() {
    const List<Shared<MergeShopItemViewOrigin>> items = GetShopItems();
    auto& vars = Get::ViewVars();
    vars.MergeShopItemsViewOrigins.Edit() = items;
    UpdateShopItemsModel(items);
    Announce(vars.MergeShopItemFinishRefreshTime);
    Announce(vars.MergeShopItemsViewOrigins);
}

void MergeShopService::UpdateShopItems() {
    // A shop that sells only chests still rolls, empty, so that its expiry and badge run and an
    // earlier event's offers leave the list.
    if (!_economy) return;
    auto& vars = Get::ViewVars();
    // Due offers are rolled anew and the badge lights up for them; otherwise the saved ones are
    // shown again below.
    if (DateTimeUtils::GetCurrentTime() >= vars.MergeShopItemFinishRefreshTime.Value()) {
        RefreshItems();
        UpdateUINotification(true);
        return;
    }
    const Shared<MergeModel>& model = Board();
    if (!model || model->MergeShopDataModel.IsEmpty() || !_economy) return;
    auto& shown = vars.MergeShopItemsViewOrigins.Edit();
    shown.Clear();
    for (const MergeShopItemModel& saved : model->MergeShopDataModel) {
        // Only the identity and the remaining count come from the save; price and rewards are
        // taken from the current balance data. An offer saved with 1 purchase left shows 1 even if
        // its record allows 3. A saved offer whose record no longer exists is not shown.
        const MergeShopItem* record = _economy->MergeShopEconomy.Find(
            [&](const MergeShopItem& r) { return IsSameOffer(saved, r); });
        if (record) shown.Add(OriginOf(*record, saved.BuyCount));
    }
}

void MergeShopService::LoadShopChests() {
    if (!_economy) return;
    auto& chests = Get::ViewVars().MergeChestShopOrigins;
    auto& list = chests.Edit();
    list.Clear();
    for (const MergeShopChestEconomy& record : _economy->MergeShopChestData) {
        // The first record of a chest type wins; later ones of the same type are skipped.
        const bool isListed =
            list.Any([&](const auto& offer) { return offer->ChestType == record.MergeChestType; });
        if (isListed) continue;
        list.Add(
            Make<MergeChestViewOrigin>(MergeChestViewOrigin{.Price = record.Price,
                                                            .ChestType = record.MergeChestType,
                                                            .RewardArray = record.RewardArray}));
    }
    Announce(chests);
}

const Shared<AdsPlacementsSetting>& MergeShopService::AdPlacement() {
    return Get::Settings().Ads->Placements.MergeRefreshShopItems;
}

void MergeShopService::UpdateUINotification(bool value) {
    UINotificationService::SetNotificationStatus(UINotificationType::MergeShopNotification, value);
}

// Runs at every game tick. The event reaches `UpdateShopItems` through the subscription made in
// `Init`, and the roll there moves the expiry forward, which ends the publishing until the next
// period is over.
void MergeShopService::UpdateTimer() {
    const int finish = Get::ViewVars().MergeShopItemFinishRefreshTime.Value();
    if (_economy && finish <= DateTimeUtils::GetCurrentTime())
        ViewEventBus::Publish(EventMergeShopItemsExpired{});
}

void MergeShopService::OpenShop() {
    if (!_economy) return;
    Get::Service<AnalyticsService>()->Events->ShopOpen(PopupType::MergeShopWindow);
    PopupManager::Instance()->ShowPopup(PopupType::MergeShopWindow, _eventOrigin);
    // The badge stands for something new in the shop, so opening it puts the badge out.
    UpdateUINotification(false);
}

void MergeShopService::OpenRefreshWindow() {
    if (!_economy) return;
    const auto& popups = PopupManager::Instance();
    // The window's handlers are added once and stay. Adding them at each opening would make one
    // click ask for payment several times. When the window cannot be had yet, the flag stays false
    // and the next request tries again.
    if (!_isRefreshWindowConnected) {
        const auto window =
            popups->GetPopupByType<MergeShopRefreshWindow>(PopupType::MergeShopRefreshWindow);
        if (!window) return;
        window->PurchaseClicked.Add(this, &MergeShopService::PayForRefresh);
        window->WatchAdsClicked.Add(this, &MergeShopService::WatchAdForRefresh);
        _isRefreshWindowConnected = true;
    }
    popups->ShowPopup(
        PopupType::MergeShopRefreshWindow,
        MergeRefreshWindowArgs{
            .PurchaseCost = MergeConstants::GetInt(*_economy, MergeConstants::Merge_ShopRefreshCost)
                                .value_or(0)});
}

// Reads the same constant as the cost shown in the window. The handler is connected only after
// `OpenRefreshWindow` has found an economy, which is why it is used here without a test.
void MergeShopService::PayForRefresh() {
    const int cost =
        MergeConstants::GetInt(*_economy, MergeConstants::Merge_ShopRefreshCost).value_or(0);
    Get::Service<MergeService>()->AskToPayGems(cost, "MergeRefreshItems",
                                               {this, [this, cost] { OnRefreshBought(cost); }});
}

void MergeShopService::WatchAdForRefresh() {
    Get::Service<AdsService>()->StartRewardedVideo(
        AdPlacement(), {this, [this] { OnRefreshBought(0); }}, nullptr, nullptr);
}

// Both ways to refresh end here, the video with a price of 0. The roll is the delivery itself, so
// the new offers are saved together with the record of what was paid for them.
void MergeShopService::OnRefreshBought(int gems) {
    Get::Service<MergeStorageService>()->PayFor(gems, "MergeRefreshItems",
                                                [this] { RefreshItems(); });
    CloseRefreshWindow();
}

void MergeShopService::OnItemPurchased(const Shared<MergeShopItemViewOrigin>& origin) {
    // A sold-out offer can still be on show with a count of 0; a click on it ends here, before any
    // confirmation is asked.
    if (!origin || origin->BuyCount <= 0) return;
    const auto& wallet = Get::Service<CurrencySystem>();
    if (!wallet->IsEnoughCurrency(CurrencyType::Hard, static_cast<float>(origin->Price))) return;
    wallet->AskToConfirmHardCurrency(
        static_cast<float>(origin->Price), "MergeShopItem",
        {this, [origin, price = origin->Price] {
             // The delivery captures by reference, so it has to run before `PayFor` returns and
             // must not be stored for later.
             Get::Service<MergeStorageService>()->PayFor(price, "MergeShopItem", [&] {
                 if (const Shared<MergeModel>& model = Board()) {
                     MergeShopItemModel* saved = model->MergeShopDataModel.Find(
                         [&](const MergeShopItemModel& s) { return IsSameOffer(s, *origin); });
                     // The saved offer and the one on show are separate objects, so both counts go
                     // down: with 2 left, each becomes 1. If only the shown one changed, the next
                     // restore from the board would bring the purchase back.
                     if (saved) --saved->BuyCount;
                 }
                 --origin->BuyCount;
                 // `Announce` catches a failing listener, so the reward below is still applied.
                 Announce(Get::ViewVars().MergeShopItemsViewOrigins);
                 if (origin->RewardArray)
                     Get::Service<MergeRewardService>()->ApplyReward(*origin->RewardArray,
                                                                     "MergeShopItemPurchase");
             });
         }});
}

// Chests are not part of the roll: they have no purchase count and no saved entry, so only the
// player's gems are checked before the confirmation.
void MergeShopService::OnChestPurchased(const Shared<MergeChestViewOrigin>& origin) {
    if (!origin) return;
    const auto& wallet = Get::Service<CurrencySystem>();
    if (!wallet->IsEnoughCurrency(CurrencyType::Hard, static_cast<float>(origin->Price))) return;
    wallet->AskToConfirmHardCurrency(
        static_cast<float>(origin->Price), "MergeShopChest",
        {this, [this, origin, price = origin->Price] {
             const bool hasChest = _economy && _economy->Chests.Any([&](const auto& chest) {
                 return chest->Type == origin->ChestType;
             });
             Get::Service<MergeStorageService>()->PayFor(price, "MergeShopChest", [&] {
                 if (hasChest && origin->RewardArray)
                     Get::Service<MergeRewardService>()->ApplyReward(*origin->RewardArray,
                                                                     "MergeChestPurchase");
             });
         }});
}

void MergeShopService::OnBundleSkipped(const EventBundleSkiped& e) {
    if (!e.BundleModel) return;
    // A bundle can be skipped before `InitService` has fetched the shop's balance data, so it is
    // fetched here on first need.
    if (!_shopEconomy) _shopEconomy = EconomyUtils::GetEconomy<ShopEconomy>();
    const auto bundle = _shopEconomy->IapsEconomy.FirstOrDefault(
        [&](const auto& iap) { return iap->StoreId == e.BundleModel->StoreId; });
    // Skipping a bundle of either merge event kind lights the merge shop's badge, which stays
    // until `OpenShop` clears it. Other bundles, and ones not found by their store id, leave it as
    // it is.
    if (bundle && (bundle->BundleType == BundleType::MergeEvent ||
                   bundle->BundleType == BundleType::MergeEventTimeLimited))
        UpdateUINotification(true);
}

} // namespace Source

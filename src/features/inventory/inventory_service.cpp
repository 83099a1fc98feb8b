/*
 * Routes rewards either into the saved inventory or straight to `RewardArrayApplierService`, and
 * pays kept ones out when they are used. `AddItem` stacks a kept reward on a matching item or
 * stores a new one, then refreshes the open grid and saves. `UseInventoryItem` takes the used part
 * off the held reward, applies it, and discards the item once nothing is left. The items live in
 * the progress data of `_storage`, so `Init` has to run before the methods that touch them. Tiles
 * and windows learn of changes through the items' events, the view events and `RefreshPopup`.
 */
#include "features/inventory/inventory_service.h"

#include "features/inventory/inventory_window.h"
#include "features/model/feature_events.h"
#include "features/model/inventory_item.h"
#include "services/analytics/analytics_service.h"
#include "state/model/events/reward_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/model/confirm_window_args.h"
#include "ui/model/localization_pair.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

// All supervisor rewards are equal as rewards, but one supervisor's shards are not another's.
bool StacksWith(const RewardDataEntity& a, const RewardDataEntity& b) {
    if (!a.Equals(b)) return false;
    return a.GetRewardType() != RewardType::Supervisor ||
           a.GetRewardSubType() == b.GetRewardSubType();
}

int SaturatedSum(int a, int b) {
    // Added in 64 bits, since an `int` overflow is undefined: 2000000000 + 500000000 gives
    // 2147483647 rather than wrapping round to a negative amount, which would discard the item.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT32_MIN, INT32_MAX));
}

void SetInventoryBadge(bool isOn) {
    UINotificationService::SetNotificationStatus(UINotificationType::NewInventoryItem, isOn);
}

} // namespace

bool InventoryService::IsKeptForLater(RewardType type) {
    using enum RewardType;
    return List{SoftCurrency, PetChest,     SoftCurrencyInH, ResourceInH,
                Token,        Subscription, Supervisor}
        .Contains(type);
}

void InventoryService::SayItWaitsHere(const char* descriptionKey) {
    const auto text = [](const char* key, ESheet sheet = ESheet::Interface) {
        return LocalizationPair(key, sheet).Localized();
    };
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{.Title = text("Inventory.Bought.Title"),
                          .Description = text(descriptionKey),
                          .YesButtonText = text("Inventory.Bought.Open"),
                          .NoButtonText = text("ButtonClose", ESheet::Common),
                          .ConfirmAction = Action<>([] {
                              // Closing comes before the request, so the inventory window opens
                              // after the sweep and is not caught in it. The request comes back to
                              // this service through the subscription made in `Init`.
                              PopupManager::Instance()->CloseAllEscapables();
                              ViewEventBus::Publish(
                                  EventRequestShowPopup{.PopupType = PopupType::InventoryWindow});
                          })});
}

void InventoryService::Init() {
    _storage = Get::Service<ProgressStorageService>();
    SubscribeOnView(&InventoryService::UseInventoryItem);
    SubscribeOnView<EventRequestShowPopup>([this](const auto& e) { ShowPopup(e.PopupType); });
    // The new-item flags are part of the saved items, so the badge is restored from them at start.
    SetInventoryBadge(Items().Any([](const auto& item) { return item->IsNewItem(); }));
}

List<Shared<InventoryItem>>& InventoryService::Items() const {
    return _storage->ProgressData()->InventoryItems;
}

void InventoryService::AddItem(const RewardDataEntity& data, const std::string& source,
                               bool showEffect) {
    // The inventory may hold on to the reward and change its amount later, so it takes a clone and
    // leaves the caller's object alone.
    const Shared<RewardDataEntity> reward = data.Clone();
    if (!IsKeptForLater(reward->GetRewardType()))
        return Get::Service<RewardArrayApplierService>()->ApplyReward(reward, source);
    // A zero amount leaves no trace: no badge, no effect, no empty item and no save.
    if (reward->Amount() == 0) return;

    SetInventoryBadge(true);
    // Spending is silent, as a negative amount gets no effect.
    if (showEffect && reward->Amount() > 0)
        Publish(EventAddedToInventoryEffect{.RewardDataEntity = reward});
    if (const Shared<InventoryItem> existing = GetItem(*reward)) {
        Stack(existing, reward->Amount());
    } else {
        Store(reward);
    }
    RefreshPopup();
    _storage->ForceSaveProgress(false, false, "");
}

void InventoryService::Store(const Shared<RewardDataEntity>& reward) {
    const auto item = Make<InventoryItem>();
    item->RewardArray = Make<RewardArray>(reward);
    Items().Add(item);
    item->SetIsNewItem(true);
    Publish(EventInventoryItemAdded{});
    _storage->SaveProgress(false, false, "");
}

// A negative amount takes away from the stack: 5 and -2 leave 3, while 5 and -5 leave 0 and the
// item is discarded.
void InventoryService::Stack(const Shared<InventoryItem>& item, int amount) {
    const Shared<RewardDataEntity> held = item->FirstReward();
    held->SetAmount(SaturatedSum(held->Amount(), amount));
    item->SetIsNewItem(true);
    if (held->Amount() <= 0) Discard(item);
    _storage->SaveProgress(false, false, "");
    Publish(EventInventoryItemAdded{});
}

Shared<InventoryItem> InventoryService::GetItem(const RewardDataEntity& dataEntity) {
    // A lookup that also changes the list: items without a reward are dropped first, because the
    // comparison below dereferences it. Don't call this while iterating over `Items()`.
    Items().RemoveAll([](const auto& item) { return !item->FirstReward(); });
    Shared<InventoryItem> lastMatch;
    for (const Shared<InventoryItem>& item : Items()) {
        if (StacksWith(*item->FirstReward(), dataEntity)) lastMatch = item;
    }
    // If several items match, the last one in the list takes the stack.
    return lastMatch;
}

void InventoryService::Discard(const Shared<InventoryItem>& item) {
    // Raised here whether or not the item is in the list; `RemoveItem` raises it again after a
    // removal. Listeners must therefore bear hearing it twice, as the tiles do by unhooking on the
    // first.
    item->OnDisposed(item);
    RemoveItem(item);
}

// Taken by value, so the item outlives the list's share and can still be passed to its listeners.
void InventoryService::RemoveItem(Shared<InventoryItem> item) {
    if (!Items().Remove(item)) return;
    item->OnDisposed(item);
    RefreshPopup();
}

void InventoryService::UseInventoryItem(const EventUseInventoryItem& sender) {
    Get::Service<AnalyticsService>()->Events->UseInventoryItem(sender);
    const Shared<RewardDataEntity> held = sender.Item->FirstReward();
    // Cloned before anything is consumed, so the payout has the same kind as the held reward but
    // an amount of its own. Using 3 of 10 applies 3 and leaves 7 held.
    const Shared<RewardDataEntity> used = held->Clone();
    used->SetAmount(sender.Amount);
    held->Consume(sender.Amount);
    Get::Service<RewardArrayApplierService>()->ApplyReward(used,
                                                           "InventoryService;UseInventoryItem");
    if (held->Amount() <= 0) Discard(sender.Item);
    RefreshPopup();
}

void InventoryService::ShowPopup(PopupType popupType) {
    // The service hears requests for all popups and answers the one for its own window.
    if (popupType != PopupType::InventoryWindow) return;
    // The window gets the save's own list, and with it a share in the save that holds the list.
    const Shared<List<Shared<InventoryItem>>> items({_storage->ProgressData().Std(), &Items()});
    PopupManager::Instance()->ShowPopup(popupType, items);
}

void InventoryService::RefreshPopup() {
    const auto window =
        PopupManager::Instance()->GetPopupByType<InventoryWindow>(PopupType::InventoryWindow);
    // The grid is rebuilt if the popup manager has the window; otherwise its next showing builds
    // it from the current list.
    if (window) window->RefreshContent(Items());
}

} // namespace Source

/*
 * Keeps the list of active orders filled from the balance list and matched against the board.
 * Events about spawned, merged, removed and restored pieces lead to `RecalculateOrders`, which
 * rebuilds the reservations from scratch, updates the badge and notes whether an order has just
 * become ready. `CompleteOrder` takes an order out, lets `MergeService` clear its items, grants
 * the reward, and draws a successor through `GetNewOrders`. The completed ids live in the board
 * model, so the board has to be loaded before `InitService` runs.
 */
#include "merge/services/merge_order_service.h"

#include "events/model/live_events.h"
#include "merge/rewards/merge_reward_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/views/merge_order_window.h"
#include "merge/window/merge_window.h"
#include "merge/windows/extras/merge_audio_handler.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/wallet/claim_change_ids.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

int ReadyCount(const MergeOrderList& orders) {
    int count = 0;
    for (const auto& order : orders) count += order->IsReady() ? 1 : 0;
    return count;
}

const Shared<MergeModel>& Board() { return Get::Service<MergeStorageService>()->Model(); }

} // namespace

void MergeOrderService::Init() {
    SubscribeOnView(&MergeOrderService::OnRequestShowPopup);
    SubscribeOnView<EventRequestCompleteMergeOrder>(
        [this](const EventRequestCompleteMergeOrder& e) { CompleteOrder(e.OrderId); });
    // The orders are matched first, because that sets the flag which picks the sound.
    Subscribe<EventMergeElementSpawned>([this] {
        OnBoardChanged();
        const auto sounds = MergeAudioHandler::Instance();
        if (!sounds) return;
        if (_needPlayOrderCompleteSound)
            sounds->PlayOrderComplete();
        else
            sounds->PlaySpawn();
    });
    Subscribe<EventMergeElementMerged>([this](const EventMergeElementMerged& e) {
        OnBoardChanged();
        const auto sounds = MergeAudioHandler::Instance();
        if (!sounds) return;
        if (_needPlayOrderCompleteSound)
            sounds->PlayOrderComplete();
        else if (e.Element)
            sounds->PlayMerge(e.Element->Level);
    });
    Subscribe<EventMergeElementRemoved>([this] { OnBoardChanged(); });
    Subscribe<EventMergeElementRestored>([this] { OnBoardChanged(); });
    // Only adds the missing entry; a status that is already there is kept until the next matching.
    if (!Get::ViewVars().UINotifications.Value().Contains(
            UINotificationType::MergeOrderReadyToComplete))
        UINotificationService::SetNotificationStatus(UINotificationType::MergeOrderReadyToComplete,
                                                     false);
}

void MergeOrderService::InitService(const Shared<MergeEconomy>& economy,
                                    const Shared<EventGoalStateViewOrigin>& origin) {
    _economyOrders = economy ? economy->Orders : List<MergeOrderEconomy>();
    _goalOrigin = origin;
    ReInitOrders();
}

void MergeOrderService::ReInitOrders() {
    // Must come before `GetNewOrders`, which skips orders that are still active.
    _orders->Clear();
    for (const auto& order : GetNewOrders(_maxOrders)) _orders->Add(order);
    Publish(EventMergeOrdersGenerated{.Orders = *_orders});
    RecalculateOrders();
}

// Returns at most `count` orders and does not activate them; the caller adds them to the list.
// With ids 1 to 5 in the balance list, 1 and 3 completed and 2 and 4 active, a call for one order
// gives 5. Once the list is used up the result is empty.
MergeOrderList MergeOrderService::GetNewOrders(int count) const {
    MergeOrderList result;
    const auto& board = Board();
    for (const MergeOrderEconomy& economy : _economyOrders) {
        if (result.Count() >= count) break;
        if (board && board->CompletedOrders.Contains(economy.OrderId)) continue;
        if (_orders->Any(
                [&](const auto& order) { return order->Economy.OrderId == economy.OrderId; }))
            continue;
        auto order = Make<MergeOrder>();
        order->Init(economy);
        result.Add(order);
    }
    return result;
}

void MergeOrderService::RecalculateOrders() {
    const auto& board = Board();
    if (!board) return;
    // Counted before `ClearTasks` below empties the orders, or there would be nothing to compare
    // with.
    const int readyBefore = ReadyCount(*_orders);
    const auto items = board->GetAllElementsOfType<MergeItem>();
    for (const auto& item : items) {
        if (item->IsLocked || item->IsHidden || item->IsInInventory) continue;
        // Marks from the last matching are wiped first, so that an item no order wants any more
        // does not keep them.
        item->IsTaskReserved.SetValue(false);
        item->IsOrderFulfilled.SetValue(false);
    }
    for (const auto& order : *_orders) {
        order->ClearTasks();
        for (const auto& item : items) order->CheckItem(item);
    }
    const int readyAfter = ReadyCount(*_orders);
    UINotificationService::SetNotificationStatus(UINotificationType::MergeOrderReadyToComplete,
                                                 readyAfter > 0);
    // Going from one ready order to two sets the flag. One before and one after leaves it false,
    // even if it is a different order. Each matching overwrites it, so it must be read right after
    // the event that caused it.
    _needPlayOrderCompleteSound = readyBefore < readyAfter;
}

void MergeOrderService::OnBoardChanged() { RecalculateOrders(); }

void MergeOrderService::UpdateOrdersPanel() {
    const auto& window = Get::Service<MergeService>()->Window();
    if (window) window->UpdateOrdersPanel(_orders);
}

void MergeOrderService::OnRequestShowPopup(const EventRequestShowPopup& e) {
    if (e.PopupType != PopupType::MergeOrdersWindow) return;
    const auto window = OrdersWindow();
    if (window) window->Show(_orders);
}

Handle<MergeOrderWindow> MergeOrderService::OrdersWindow() {
    if (!_ordersWindow && PopupManager::Instance())
        _ordersWindow = PopupManager::Instance()->GetPopupByType<MergeOrderWindow>(
            PopupType::MergeOrdersWindow);
    return _ordersWindow;
}

// An order that is not ready would hand missing items to the board, so it is refused.
void MergeOrderService::CompleteOrder(int orderId) {
    // An unknown id gives a negative index, and so does a second request for the same order, since
    // the first one has removed it.
    const int index =
        _orders->FindIndex([&](const auto& order) { return order->Economy.OrderId == orderId; });
    if (index < 0 || !(*_orders)[index]->IsReady()) return;
    // A reference of its own, because `RemoveAt` drops the one in the list.
    const Shared<MergeOrder> order = (*_orders)[index];
    // The items leave, the reward arrives and the order counts as done in one write.
    const MergeSaveBatch batch;
    // Taken out before the items leave: their removal event leads back into `RecalculateOrders`,
    // which must not count this order any more.
    _orders->RemoveAt(index);
    const auto window = OrdersWindow();
    const bool isWindowShown = window && window->IsShowed();
    if (isWindowShown) window->CompleteOrder(orderId);
    // Collected before any item is removed, as a new matching would change what the orders hold.
    List<Shared<MergeItem>> items;
    for (const auto& task : order->ViewOrigin->Tasks) {
        if (task->ReservedItem) items.Add(task->ReservedItem);
    }
    Get::Service<MergeService>()->CompleteOrder(items);
    const auto& board = Board();
    if (order->Economy.RewardArray) {
        // Numbered by the orders completed so far, so it has to be built before this one is added
        // below. With two done the key ends in 2 and the next order's in 3; the same board state
        // gives the same key again.
        const std::string claim =
            Format("{0}/{1}", board->ClaimsMark, board->CompletedOrders.Count());
        GrantClaim(ClaimKey("board-order", claim), [&] {
            Get::Service<MergeRewardService>()->ApplyReward(*order->Economy.RewardArray,
                                                            "MergeOrder");
        });
    }
    // Must precede `GetNewOrders`: the order is no longer active, so without this entry it would
    // be drawn again at once.
    board->CompletedOrders.Add(orderId);
    Get::Service<MergeStorageService>()->Save();
    const MergeOrderList added = GetNewOrders(1);
    for (const auto& newOrder : added) {
        _orders->Add(newOrder);
        if (isWindowShown) window->SpawnOrderView(newOrder);
    }
    Publish(EventCollectMergeEventPoints{.Points = order->Economy.EventPoints});
    Publish(EventMergeOrdersGenerated{.Orders = added});
    if (const auto& analytics = Get::Service<AnalyticsService>())
        analytics->Events->MergeOrderComplete(orderId, *order->Economy.RewardArray,
                                              _goalOrigin.Get());
    // Needed once more for the new order, which has not been matched yet and may already find its
    // items on the board.
    RecalculateOrders();
    UpdateOrdersPanel();
}

} // namespace Source

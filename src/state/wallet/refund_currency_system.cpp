/*
 * Holds a refund announced by an event until a game minute finds neither the offline income window
 * nor another refund window open. It then puts the reward into the inventory, shows the window
 * that explains it, and plays the inventory effect when that window closes.
 */
#include "state/wallet/refund_currency_system.h"

#include "features/inventory/inventory_service.h"
#include "shop/model/popup_args.h"
#include "state/model/events/reward_events.h"
#include "ui/localization/lang.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"

namespace Source {

void RefundCurrencySystem::Init() {
    // One refund is held at a time, the latest announced.
    Subscribe<EventRefundCurrency>([this](const EventRefundCurrency& e) { _pending = e; });
    Get::Service<GameTimeService>()->OnGameTimeMinute.Add(this,
                                                          &RefundCurrencySystem::TryShowRefund);
}

void RefundCurrencySystem::TryShowRefund() {
    if (!_pending) return;
    PopupManager& windows = *PopupManager::Instance();
    // Returning here keeps the refund pending, so the next game minute tries again.
    if (windows.IsPopupShowed(PopupType::OfflineIncomeWindow) ||
        windows.IsPopupShowed(PopupType::RefundCurrencyWindow))
        return;

    // Taken first, so that a window that fails cannot have the reward granted again.
    const EventRefundCurrency refund = *std::exchange(_pending, std::nullopt);
    // The reward is granted before the window opens and does not depend on the player closing it.
    Get::Service<InventoryService>()->AddItem(*refund.RefundReward, "RefundCurrencySystem", false);

    const Handle<IPopup> window = windows.GetPopupByType(PopupType::RefundCurrencyWindow);
    window->Show(
        RefundCurrencyData{.Description = Lang::Get(refund.RefundTextKey, ESheet::Interface),
                           .RewardDataEntity = refund.RefundReward});
    window->OnClosePopup.Add(this, [this, window, reward = refund.RefundReward] {
        // The window is looked up by type and can be shown again, so a handler left on it would
        // repeat this effect at the next closing.
        window->OnClosePopup.RemoveAllOf(this);
        Publish(EventAddedToInventoryEffect{.RewardDataEntity = reward});
    });
}

} // namespace Source

/*
 * Shows one item with its texts and an amount bar, and turns a press of the use button into an
 * `EventUseInventoryItem`. The window does not change the amount itself: `InventoryService`
 * handles the event, and `Use` then reads from the item what is left. Rewards that pay coins take
 * a detour through a confirmation popup, whose confirm action is the same `Use`. `_container`, the
 * window's own locked tile, is the shared state: it gives access to the item, and when it is empty
 * there is nothing to use.
 */
#include "features/inventory/inventory_item_window.h"

#include "core/text/string_utils.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "features/inventory/inventory_draggable_item.h"
#include "features/inventory/inventory_slot.h"
#include "features/model/feature_events.h"
#include "features/model/inventory_item.h"
#include "presentation/model/view_common_vars.h"
#include "screens/widgets/select_amount_bar_controller.h"
#include "state/model/rewards/reward_item_data.h"
#include "state/rewards/reward_array_applier_service.h"
#include "ui/localization/localization_utils.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

// Nothing for the kinds that pay no coins.
std::optional<int> CoinsPaidBy(const Shared<RewardDataEntity>& reward, int amount) {
    if (reward->GetRewardType() == RewardType::SoftCurrency) return amount;
    // Income measured in time is converted first, so the question names the coins to be paid and
    // not the amount chosen on the bar.
    if (const auto income = reward.As<SoftCurrencyInHRewardEntity>())
        return RewardArrayApplierService::GetHourlyBonusesValue(income->Type, amount);
    // Distinct from 0: a coin reward that comes to 0 coins still has a value and still leads to
    // the question.
    return std::nullopt;
}

std::string CoinsQuestion(int coins) {
    const std::string& locationId = Get::ViewVars().CurrentLocationId.Value();
    const std::string location =
        locationId.empty() ? "" : Lang::Get(locationId + ".Name", ESheet::Locations);
    const std::string text = Lang::Get("Inventory.ConfirmationDescription", ESheet::Interface);
    // Grouped by thousands, as the coin counters write it.
    const std::string value =
        Format("<color=orange>{0}</color><sprite=1>", StringUtils::GetNumberWithCommas(coins));
    // The value goes in first, so a location's name is not searched for the value placeholder.
    // With no current location, the location placeholder becomes an empty text.
    return Replace(Replace(text, "<value>", value), "<location>", location);
}

} // namespace

void InventoryItemWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _inventorySlot, _popupTitleText, _contentText, _closeButton,
                    _useButton, _selectAmountBar);
}

void InventoryItemWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    const auto item = args.Or<Shared<InventoryItem>>(nullptr);
    // Without an item the window stays open but unfilled, and `_container` is not set here.
    if (!item) return;
    ShowTile(item);

    const Shared<RewardDataEntity> reward = item->FirstReward();
    const Shared<RewardItemData> data = reward->GetRewardItemData();
    Get::LocalizationUtils().SetLocalizeText(_popupTitleText, data->Title);
    Get::LocalizationUtils().SetLocalizeText(_contentText, data->Description);
    // Seeing the item here is enough to make it old. Its tiles listen for the change and hide
    // their badges.
    item->SetIsNewItem(false);
    _selectAmountBar->GetNode().SetActive(item->CanSelectAmount());
    const bool isCoins = reward->GetRewardType() == RewardType::SoftCurrency;
    _selectAmountBar->Set(reward->Amount(), 1, isCoins, true);
}

void InventoryItemWindow::OnHide() {
    AbstractPopupBase::OnHide();
    ReleaseTile();
}

void InventoryItemWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &InventoryItemWindow::HandleCloseButton});
    MapButton(_useButton, {this, &InventoryItemWindow::OnUsePressed});
}

// A tap on the window's own tile shows the window again, so the slot may still be taken.
void InventoryItemWindow::ShowTile(const Shared<InventoryItem>& item) {
    ReleaseTile();
    _inventorySlot->Drop();
    _container = InventoryDraggableItemFactory::CreateInventoryDraggableItem(item);
    // Locked before it is snapped, so the tile declines drags from the moment it sits in the slot.
    _container->IsLock = true;
    _inventorySlot->Snap(_container);
}

void InventoryItemWindow::ReleaseTile() {
    // `_container` is emptied before the call, so hiding the window after the tile is released
    // does not release it again through this handle.
    if (const auto tile = std::exchange(_container, nullptr)) tile->OnReturnToPool();
}

void InventoryItemWindow::OnUsePressed() {
    // Three ways lead on: with no tile, `Use` hides the window; with a reward that pays no coins,
    // it runs at once; with coins, it waits for the popup's confirm button.
    if (!_container || !TryAskForConfirmation()) Use();
}

// Coins belong to the inn where they are paid out, so the player is asked first.
bool InventoryItemWindow::TryAskForConfirmation() {
    try {
        const std::optional<int> coins = CoinsPaidBy(_container->GetInventoryItem()->FirstReward(),
                                                     _selectAmountBar->Amount.Value());
        if (!coins) return false;
        PopupManager::Instance()->ShowPopup(
            PopupType::ConfirmWindow,
            ConfirmWindowArgs{.Title = Lang::Get("Inventory.Confirmation", ESheet::Interface),
                              .Description = CoinsQuestion(*coins),
                              .YesButtonText =
                                  Lang::Get("OfflineIncomeWindow.AcceptButton", ESheet::Interface),
                              .NoButtonText = Lang::Get("Global.Cancel", ESheet::Interface),
                              .ConfirmAction = {this, &InventoryItemWindow::Use}});
        return true;
    } catch (const std::exception& failure) {
        // If preparing the question fails, the answer is false as well, so the item is used
        // without a question.
        Log::Exception(failure);
        return false;
    }
}

void InventoryItemWindow::Use() {
    // The item can leave the inventory while its window is open, and takes the tile with it.
    if (!_container) return Hide();
    // A share of its own, because the event can destroy the tile while the item is still needed
    // below.
    const Shared<InventoryItem> item = _container->GetInventoryItem();
    const int amount = item->CanSelectAmount() ? _selectAmountBar->Amount.Value() : 0;
    // The lines below rely on the handlers having run by the time this returns. Items without a
    // selectable amount are sent with 0.
    ViewEventBus::Publish(EventUseInventoryItem{.Item = item, .Amount = amount});

    // Using a token has closed the window by now.
    if (!_container) return;
    // Using 3 of 10 leaves 7 as the bar's new maximum; with nothing left, the window closes.
    item->Amount() > 0 ? _selectAmountBar->SetMaxValue(item->Amount(), 1) : Hide();
}

} // namespace Source

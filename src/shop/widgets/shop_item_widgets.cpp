/*
 * Fills the shop's tiles from an item's data and turns a press into an event on ViewEventBus; the
 * purchase or the claim itself is not made here. Set stores the item and draws it, and the click
 * handler later reads the same stored item, so a tile asks for what it shows. Both tiles listen to
 * their button only while they are enabled, and share ShowFirstReward for the amount.
 */
#include "shop/widgets/shop_item_widgets.h"

#include "core/events/buses.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "shop/model/iap_item_info.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_free_item_info.h"
#include "shop/widgets/bundle_promotion.h"
#include "shop/widgets/currency_reward_display_widget.h"
#include "state/model/statistics/session_statistic.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/localization/localization_utils.h"

namespace Source {
namespace {

// Only the first reward is shown, even if the array holds more. An empty array must still reach
// Set, or a reused tile would keep the amount of its former item.
void ShowFirstReward(CurrencyRewardDisplayWidget& widget, const RewardArray& rewards) {
    const Shared<RewardDataEntity> first = rewards.FirstOrNone();
    if (first) {
        widget.Set(first->GetRewardType(), first->Amount());
    } else {
        // Nothing to show: both lines stay closed.
        widget.Set(RewardType::Pet, 0);
    }
}

} // namespace

void ShopIAPCurrencyWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _icon, _currencyReward, _priceText);
    fields.Optional("_promotion", _promotion);
    fields.Required("_purchaseButton", _purchaseButton);
    fields.Handler("OnPurchaseButtonClick", &ShopIAPCurrencyWidget::OnPurchaseButtonClick);
}

// The item and its reward array must not be null, as both are read at once.
void ShopIAPCurrencyWidget::Set(Shared<IAPItemInfo> item) {
    _currentItem = std::move(item);
    _icon->SetSprite(_currentItem->Icon);
    _priceText->SetText(_currentItem->LocalizePriceWithCurrencyCode());
    if (_promotion) _promotion->SetValue(_currentItem->StoreId());
    ShowFirstReward(*_currencyReward, *_currentItem->GetRewardArray());
}

void ShopIAPCurrencyWidget::Start() {
    _clickSound = GetNode().GetComponentBelow<AudioSceneSpawner>();
}

// Paired with OnDisable: each enabling adds the listener once and each disabling takes it away, so
// showing a tile again does not make one press count twice.
void ShopIAPCurrencyWidget::OnEnable() {
    UIElement::OnEnable();
    _purchaseButton->Clicked.Add(this, &ShopIAPCurrencyWidget::OnPurchaseButtonClick);
}

void ShopIAPCurrencyWidget::OnDisable() {
    UIElement::OnDisable();
    _purchaseButton->Clicked.Remove(this, &ShopIAPCurrencyWidget::OnPurchaseButtonClick);
}

void ShopIAPCurrencyWidget::OnPurchaseButtonClick() {
    if (_currentItem) {
        const auto& statistics = Get::Service<Data::GameStatisticService>();
        // The store id is noted when the purchase is requested, before its outcome is known.
        if (statistics)
            statistics->GetSessionStatistic()->ShopPurchasedItems.Add(_currentItem->StoreId());
        ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = _currentItem->StoreId()});
    }
    // The sound is outside the test for an item, so a press before the first Set is still heard.
    if (_clickSound) _clickSound->PlaySound();
}

void ShopFreeItemWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _icon, _claimButton, _claimedStatus, _currencyReward, _title);
    fields.Handler("OnPurchaseButtonClick", &ShopFreeItemWidget::OnPurchaseButtonClick);
}

void ShopFreeItemWidget::Set(Shared<ShopFreeItemInfo> item) {
    _currentItem = std::move(item);
    _icon->SetSprite(_currentItem->Icon);
    Get::LocalizationUtils().SetLocalizeText(_title, _currentItem->Description);
    const bool isClaimed = _currentItem->IsClaimed;
    _currencyReward->GetNode().SetActive(!isClaimed);
    _claimButton->GetNode().SetActive(!isClaimed);
    _claimedStatus->SetActive(isClaimed);
    // The amount is set even while a claimed item keeps its node hidden, so it is never left over
    // from another item.
    ShowFirstReward(*_currencyReward, *_currentItem->Reward);
}

void ShopFreeItemWidget::OnEnable() {
    UIElement::OnEnable();
    _claimButton->Clicked.Add(this, &ShopFreeItemWidget::OnPurchaseButtonClick);
}

void ShopFreeItemWidget::OnDisable() {
    UIElement::OnDisable();
    _claimButton->Clicked.Remove(this, &ShopFreeItemWidget::OnPurchaseButtonClick);
}

// Changes nothing on the tile: the claimed look appears only when Set is called again with
// IsClaimed true.
void ShopFreeItemWidget::OnPurchaseButtonClick() {
    if (!_currentItem) return;
    ViewEventBus::Publish(EventRequestClaimShopFreeItem{.StoreId = _currentItem->StoreId,
                                                        .Reward = _currentItem->Reward});
}

} // namespace Source

/*
 * Fills the chest popup from the origin passed to `OnShow`: price, shard count, additional reward
 * and the node of the chest's size. From then until `OnHide` it follows the origin's time left and
 * rewrites the timer text. A press on the purchase button raises `PurchaseClicked` with the
 * building's id and leaves the buying to whoever listens.
 */
#include "features/room_chests/room_chest_window.h"

#include "core/text/time_span_utils.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "features/model/room_chest_view_origin.h"
#include "screens/widgets/time_limited_booster_widget.h"
#include "shop/widgets/ui_purchase_button.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/rewards/reward_item_data.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void RoomChestWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _closeButton, _purchaseButton, _timerText, _cardsCountText,
                    _softInHCountText, _softInHRewardText, _scInHourWidget, _smallChest,
                    _mediumChest, _largeChest);
}

void RoomChestWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // `OnHide` keeps `_origin`, and the window may be shown again with another one, so the
    // listener comes off the old origin before the pointer is replaced.
    if (_origin) _origin->TimeLeft.RemoveListenersOf(this);
    _origin = args.Or<Shared<RoomChestViewOrigin>>(nullptr);
    // Without an origin in the argument nothing below runs, and the texts and chest nodes stay as
    // they were.
    if (!_origin) return;
    const RoomChestEconomy& chest = *_origin->ChestEconomy;
    _origin->TimeLeft.AddListener(this, &RoomChestWindow::OnTimeLeftChanged, true);

    _purchaseButton->Set(CurrencyType::Hard, static_cast<float>(chest.Price), 0,
                         chest.GetPriceText(), MidpointRounding::ToEven);
    _cardsCountText->SetText(Format("x{0}", chest.TotalShards));

    const List<Shared<RewardDataEntity>> rewards = chest.AdditionalReward->GetArray();
    // The window has room for one additional reward, so the first entry stands for the list. An
    // empty list gives null, which hides the count and the title below.
    const Shared<RewardDataEntity> first = rewards.IsEmpty() ? nullptr : rewards[0];
    // An amount of 1 goes without a count; an amount of 3 shows "x3".
    _softInHCountText->GetNode().SetActive(first && first->Amount() > 1);
    if (first) _softInHCountText->SetText(Format("x{0}", first->Amount()));
    const auto income = first.As<SoftCurrencyInHRewardEntity>();
    _scInHourWidget->GetNode().SetActive(static_cast<bool>(income));
    if (income) _scInHourWidget->Set(income->Type);
    _softInHRewardText->GetNode().SetActive(static_cast<bool>(first));
    if (first)
        Get::LocalizationUtils().SetLocalizeText(_softInHRewardText,
                                                 first->GetRewardItemData()->Title);

    _smallChest->SetActive(chest.RoomChestType == RoomChestType::Small);
    _mediumChest->SetActive(chest.RoomChestType == RoomChestType::Medium);
    _largeChest->SetActive(chest.RoomChestType == RoomChestType::Large);
}

void RoomChestWindow::OnHide() {
    AbstractPopupBase::OnHide();
    if (_origin) _origin->TimeLeft.RemoveListenersOf(this);
}

void RoomChestWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &RoomChestWindow::HandleCloseButton});
    MapButton(_purchaseButton->Button(), {this, &RoomChestWindow::OnPurchasePressed});
}

void RoomChestWindow::OnTimeLeftChanged(float seconds) {
    _timerText->SetText("<sprite=4> " + TimeSpanUtils::TimeSpanToHhMmLocalized(
                                            TimeSpan::FromSeconds(static_cast<double>(seconds))));
}

void RoomChestWindow::OnPurchasePressed() {
    // After a show without an origin there is no building to name, so the press does nothing.
    if (_origin) PurchaseClicked(_origin->BuildingId);
}

} // namespace Source

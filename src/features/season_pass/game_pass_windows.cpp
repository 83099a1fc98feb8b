/*
 * Holds the pass window with its sideways ladder and the window that sells the paid track, both
 * fed by the same `GamePassViewOrigin`. The pass window spawns a pooled widget for each level,
 * sizes the progress bar to match and scrolls to the highest level reached. Its buy button hands
 * the origin on to the second window, which lists the paid rewards and the price and publishes a
 * purchase request. The result comes back through the origin's `IsBought`, which unlocks the paid
 * rewards.
 */
#include "features/season_pass/game_pass_windows.h"

#include "core/events/buses.h"
#include "core/services/get.h"
#include "engine/base/process.h"
#include "engine/platform/application.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_tweens.h"
#include "features/model/game_pass_view_origin.h"
#include "features/season_pass/game_pass_level_widget.h"
#include "features/season_pass/game_pass_logic.h"
#include "shop/model/iap_item_info.h"
#include "shop/model/shop_events.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/model/rewards/reward_item_data.h"
#include "ui/layout/scroll_rect_utils.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

constexpr float CenteringSeconds = 0.1f;

// The store's price once it has answered, else the catalogue's reference price.
std::string PassPrice(const GamePassViewOrigin& origin) {
    if (origin.IapInfo) return origin.IapInfo->LocalizePriceWithCurrencyCode();
    const auto product = EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy.FirstOrDefault(
        [](const auto& item) { return item->StoreId == AllHartholdPass::AllHartholdIapId; });
    // With neither a store answer nor a catalogue entry the price text stays empty.
    if (!product) return "";
    return Outside<Application>().LocalPrice(ToFixed(static_cast<double>(product->Price), 2), "$");
}

} // namespace

void BaseGamePassWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields, _type, _buyPopupType);
    HARTHOLD_FIELDS(fields.Required, _gamePassWidget, _gamePassWidgetsRoot, _buyButton,
                    _progressContentRect, _progressSliderRect, _progressSlider, _scrollRect,
                    _scrollMaskRect);
}

void BaseGamePassWindow::MapButtonClickCallbacks() {
    MapButton(_buyButton, {this, &BaseGamePassWindow::OnBuyPressed});
}

// The argument must hold an origin, as it is used below without a null check. The old origin's
// listener is removed before the new origin takes its place.
void BaseGamePassWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // The pool is made on the first show and reused after that; `PutAll` then takes back whatever
    // is still spawned.
    if (!_pool.Template())
        _pool = UI::UIPool<GamePassLevelWidget>(_gamePassWidgetsRoot, _gamePassWidget);
    _pool.PutAll();
    if (_origin) _origin->IsBought.RemoveListenersOf(this);
    _origin = args.As<Shared<GamePassViewOrigin>>();

    Handle<GamePassLevelWidget> highest;
    for (const Shared<GamePassLevelOrigin>& level : _origin->GamePassRewardOrigins) {
        const Handle<GamePassLevelWidget> widget = _pool.Get();
        widget->Set(level);
        widget->SetIsLastState(level->IsLasClaimObject);
        widget->SetIsBought(_origin->IsBought.Value());
        // At the end this is the widget of the last marked level in ladder order.
        if (level->IsLasClaimObject) highest = widget;
    }

    // The ladder runs sideways, so a level's share of the bar is the template's width.
    const RectTransform& level = _gamePassWidget->GetRectTransform();
    const float levelWidth = level.OwnSize(Axis::Horizontal).value_or(level.Width());
    // 10 levels of width 200 make a bar of 2000. Each level then covers a tenth of the slider, the
    // same equal band that the pass logic uses for `Progress`, so the fill lines up with the
    // widgets.
    const float length = levelWidth * static_cast<float>(_origin->GamePassRewardOrigins.Count());
    _progressContentRect->SetSize(Axis::Horizontal, length);
    _progressSliderRect->SetSize(Axis::Horizontal, length);
    _progressSlider->SetValueWithoutNotify(_origin->Progress);

    _origin->IsBought.AddListener(this, &BaseGamePassWindow::OnBoughtChanged, true);

    // Before any level is reached the ladder opens at its start. An empty ladder leaves the handle
    // null, and `CenterOn` returns early.
    if (!highest && !_pool.SpawnedList().IsEmpty()) highest = _pool.SpawnedList().First();
    _centering.Kill();
    // Centring is put off through a zero delay, so it does not run inside `OnShow` itself.
    _centering = Tweens::DelayedCall(0, {this, [this, highest] { CenterOn(highest); }});
}

void BaseGamePassWindow::CenterOn(Handle<GamePassLevelWidget> widget) {
    if (!widget) return;
    // The target position is measured from the rects, so the layout has to take in the new widgets
    // and the new length first.
    _progressContentRect->RebuildLayout();
    const Vec2 position = ScrollRectUtils::GetRectNormalizedPosition(
        widget->GetRectTransform(), *_scrollRect, *_scrollMaskRect, ScrollRectCentering::Center);
    // Kept in the same field as the delay that led here, so one `Kill` stops whichever of the two
    // is running.
    _centering = Tweens::Scroll(_scrollRect, position, CenteringSeconds).SetEase(Ease::OutCubic);
}

void BaseGamePassWindow::OnBoughtChanged(bool isBought) {
    // Once the pass is bought there is nothing left to sell, so the button goes and every spawned
    // level drops its lock.
    _buyButton->GetNode().SetActive(!isBought);
    for (const Handle<GamePassLevelWidget>& widget : _pool.SpawnedList())
        widget->SetIsBought(isBought);
}

void BaseGamePassWindow::OnBuyPressed() {
    PopupManager::Instance()->ShowPopup(_buyPopupType, _origin);
}

void BaseGamePassWindow::OnHide() {
    AbstractPopupBase::OnHide();
    // The pending call holds a widget that is about to return to the pool, so it is stopped first.
    _centering.Kill();
    _pool.PutAll();
    if (_origin) _origin->IsBought.RemoveListenersOf(this);
}

void GamePassRewardInfoItemWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _image, _text);
}

void GamePassRewardInfoItemWidget::Set(Sprite icon, const std::string& text) {
    _image->SetSprite(std::move(icon));
    _text->SetText(text);
}

void GamePassBuyWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _rewardInfoRoot, _infoItemWidget, _buyButton, _priceText);
}

void GamePassBuyWindow::MapButtonClickCallbacks() {
    MapButton(_buyButton, {this, &GamePassBuyWindow::OnBuyPressed});
}

void GamePassBuyWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _origin = args.As<Shared<GamePassViewOrigin>>();
    _priceText->SetText(PassPrice(*_origin));
    if (!_pool.Template())
        _pool = UI::UIPool<GamePassRewardInfoItemWidget>(_rewardInfoRoot, _infoItemWidget);
    // Items of the previous show are put back here, before the list is filled anew.
    _pool.PutAll();

    // Currencies and chests of one kind add up; every other reward is listed on its own.
    RewardArray total;
    for (const Shared<GamePassLevelOrigin>& level : _origin->GamePassRewardOrigins) {
        // A level may have a free reward alone, and then adds nothing to the list.
        if (!level->PaidRewards) continue;
        for (const Shared<RewardDataEntity>& entity : level->PaidRewards->Rewards->GetArray())
            total.AddedRewardEntity(entity->Clone());
    }
    // Two paid levels that give 100 and 50 of one currency appear as a single item, "x150". The
    // entities were cloned, so adding them up leaves the ladder's own amounts as they are.
    for (const Shared<RewardDataEntity>& entity : total.GetArray())
        _pool.Get()->Set(entity->GetRewardItemData()->Icon, "x" + ToText(entity->Amount()));
}

void GamePassBuyWindow::OnBuyPressed() {
    // The product's constant id serves until the store's info has arrived, so the button works
    // before that too.
    const std::string storeId = _origin && _origin->IapInfo ? _origin->IapInfo->StoreId()
                                                            : AllHartholdPass::AllHartholdIapId;
    // The close handler travels with the request as its additional action; the press itself does
    // not close the window.
    ViewEventBus::Publish(EventRequestPurchaseIapItem{
        .ItemId = storeId, .AdditionalAction = {this, &GamePassBuyWindow::HandleCloseButton}});
}

} // namespace Source

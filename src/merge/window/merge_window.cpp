/*
 * Shows the board's model and turns taps on the queue, shop and inventory buttons into requests on
 * the view event bus. `OnShow` takes the model from the arguments, fills the field and the
 * counters, and subscribes to the inventory and queue events that refresh them later. The grid
 * runs only until the cells have their places, then `OnShowLate` switches it off. Callers outside
 * change the selection, the orders, the merge hint and the inventory's scale through the public
 * methods.
 */
#include "merge/window/merge_window.h"

#include "core/events/buses.h"
#include "core/scene/coroutine_helper.h"
#include "engine/data/codec.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout/grid.h"
#include "engine/widgets/text.h"
#include "events/widgets/hud_event_milestone_panel.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_inventory_events.h"
#include "merge/rewards/merge_board_placement.h"
#include "merge/views/merge_field_view.h"
#include "merge/window/merge_window_info_panel.h"
#include "merge/window/merge_window_orders_panel.h"
#include "ui/model/popup_events.h"

namespace Source {

void MergeWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, CurrencyHardRewardPoint, _hudEventMilestonePanel, _closeButton,
                    _fieldView, _infoPanel, _ordersPanel, _gridLayout, _rewardQueueButton,
                    _rewardQueueImage, _possibleMergeVfx, _mergeShopButton, _mergeInventroyButton,
                    _mergeInventoryRect, _inventoryCounterText, _mergeInventoryHolder);
    HARTHOLD_FIELDS(fields, _animDuration, _maxScaleValue);
}

Handle<Node> MergeWindow::RewardsQueueTransform() const { return &_rewardQueueButton->GetNode(); }

void MergeWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _args = args.Or<MergeWindowArgs>({});
    // Without a model an empty one stands in, so the lines below can read `_args.Data` unchecked.
    if (!_args.Data) _args.Data = Make<MergeModel>();
    _hudEventMilestonePanel->Set(_args.MilestoneOrigin);
    // The grid places the cells again: the board may have another shape than when it last showed.
    if (_gridLayout) _gridLayout->SetEnabled(true);
    _fieldView->SetupField(_args.Data->Field);
    // A null element starts the window on the orders panel with no piece to highlight; the info
    // panel shows its empty layout for null, whatever state is passed.
    SetSelectedItem(nullptr, false, MergeWindowInfoPanelState::Selected);
    UpdateRewardsQueue();
    UpdateInventoryCounter(_args.Data->MergeInventoryData.Count(), _args.InventorySlotsAmount);
    Subscribe<EventOnUpdateMergeInventory>(
        [this](const EventOnUpdateMergeInventory& e) {
            UpdateInventoryCounter(e.InventoryItemsAmount, e.InventorySlotsAmount);
        },
        true);
    Subscribe<EventMergeRewardsQueueChanged>([this] { UpdateRewardsQueue(); }, true);
    StopPossibleMergeVfx();
}

// From now on the cells keep the places that the grid gave them, whatever their order.
void MergeWindow::OnShowLate() {
    CoroutineHelper::NextUpdate({this, [this] {
                                     if (!_gridLayout) return;
                                     // The rebuild runs while the grid is still on; with the grid
                                     // switched off first, this pass would not place the cells.
                                     if (const auto rect = GetNode().GetComponent<RectTransform>())
                                         rect->RebuildLayout();
                                     _gridLayout->SetEnabled(false);
                                 }});
}

void MergeWindow::OnHide() {
    AbstractPopupBase::OnHide();
    _fieldView->ClearField();
    StopPossibleMergeVfx();
}

void MergeWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &MergeWindow::HandleCloseButton});
    MapButton(_rewardQueueButton,
              {this, [] { ViewEventBus::Publish(EventRequestClaimMergeQueueReward{}); }});
    MapButton(_mergeShopButton, {this, [] { ViewEventBus::Publish(EventRequestOpenMergeShop{}); }});
    MapButton(_mergeInventroyButton, {this, [] {
                                          ViewEventBus::Publish(EventRequestShowPopup{
                                              .PopupType = PopupType::MergeInventoryWindow});
                                      }});
}

void MergeWindow::SetSelectedItem(const Shared<MergeElement>& element, bool needHighlight,
                                  MergeWindowInfoPanelState state) {
    _ordersPanel->GetNode().SetActive(!element);
    _infoPanel->SetItemSelected(element, state);
    _fieldView->HighlightElement(needHighlight ? element : nullptr);
}

void MergeWindow::UpdateRewardsQueue() {
    // `_args.Data` can be null before the first show, and this method is open to outside callers.
    // Only the piece at the head of the queue, index 0, is pictured on the button.
    const bool hasQueue = _args.Data && !_args.Data->RewardsQueue.IsEmpty();
    _rewardQueueButton->GetNode().SetActive(hasQueue);
    if (hasQueue) _rewardQueueImage->SetSprite(_args.Data->RewardsQueue[0]->GetIcon());
}

void MergeWindow::UpdateOrdersPanel(const Shared<MergeOrderList>& orders) {
    _ordersPanel->Init(orders);
}

const std::string& MergeWindow::InventoryCounterText() const {
    return _inventoryCounterText->GetText();
}

void MergeWindow::UpdateInventoryCounter(int count, int slots) {
    _inventoryCounterText->SetText(Format("{0}/{1}", count, slots));
}

void MergeWindow::PlayPossibleMergeVfx(GridPosition index) {
    // An effect that is already on keeps its pulse and is only moved, so repeated hints do not
    // restart the scale from 1. The pulse swings between 1 and 1.15 without end until
    // `StopPossibleMergeVfx` kills it.
    if (!_possibleMergeVfx->IsActiveSelf()) {
        _possibleMergeVfx->SetActive(true);
        Tweens::Kill(_possibleMergeVfx);
        _possibleMergeVfx->SetLocalScale(Vec3::One());
        Tweens::Scale(_possibleMergeVfx, 1.15f, 0.4f).SetLoops(-1, LoopType::Yoyo);
    }
    // With no view at that position the effect stays where it last was.
    if (const auto view = _fieldView->GetViewAt(index))
        _possibleMergeVfx->SetPosition(view->GetNode().Position());
}

void MergeWindow::StopPossibleMergeVfx() {
    Tweens::Kill(_possibleMergeVfx);
    _possibleMergeVfx->SetActive(false);
}

bool MergeWindow::IsPossibleMergeVfxPlaying() const { return _possibleMergeVfx->IsActiveSelf(); }

// A constant speed, at which the whole way from 1 to the enlarged scale takes `_animDuration`.
void MergeWindow::ScaleInventoryView(bool increase) {
    // A repeated request for the same direction leaves the running tween alone; the opposite one
    // kills it and starts from the scale reached so far.
    if (increase == _isIncreaseInventory) return;
    _isIncreaseInventory = increase;
    _scaleSequence.Kill();
    const float target = increase ? _maxScaleValue : 1.0f;
    // With the default 1.2 and 0.2 s the speed is 1 unit of scale per second, so turning back at
    // 1.1 takes 0.1 s, not the full 0.2 s. The bound of 0.001 avoids a division by zero when
    // `_animDuration` is 0. A maximum scale of 1 gives speed 0, and the duration below is then set
    // to 0 without dividing.
    const float speed = (_maxScaleValue - 1) / std::max(_animDuration, 0.001f);
    const float current = _mergeInventoryHolder->LocalScale().x;
    const float duration = speed > 0 ? std::abs(current - target) / speed : 0;
    _scaleSequence = Tweens::Scale(_mergeInventoryHolder, target, duration);
}

} // namespace Source

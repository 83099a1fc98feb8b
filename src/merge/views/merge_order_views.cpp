/*
 * Shows merge orders as cards and sends the player's taps on them out as events.
 * MergeOrderView::Init takes the order's ViewOrigin, fits the number of task slots and binds one
 * MergeOrderTaskView to each task; the rewarded card adds rewards and a button to complete the
 * order. Listeners then keep the marks and the button up to date. The order cards do not unbind
 * themselves in Init, so call Deinit before binding a card to another order.
 */
#include "merge/views/merge_order_views.h"

#include "core/events/buses.h"
#include "core/text/string_utils.h"
#include "engine/data/codec.h"
#include "engine/widgets/alpha_group.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "merge/model/merge_factory.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void MergeOrderTaskView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _icon, _completeIcon, _infoButton, _backImage);
    HARTHOLD_FIELDS(fields, _normalColor, _completeColor);
}

void MergeOrderTaskView::Init(const Shared<MergeOrderTaskViewOrigin>& origin) {
    // Lets a task view be bound again directly, without a second click listener or one left on the
    // old origin.
    Deinit();
    _origin = origin;
    _origin->IsCompleted.AddListener(this, &MergeOrderTaskView::OnCompletedChanged, true);
    _infoButton->Clicked.Add(this, &MergeOrderTaskView::OnInfoClicked);
    _icon->SetSprite(origin->Icon);
}

// A null _origin means unbound, so a repeated call does nothing.
void MergeOrderTaskView::Deinit() {
    if (!_origin) return;
    _infoButton->Clicked.Remove(this, &MergeOrderTaskView::OnInfoClicked);
    _origin->IsCompleted.RemoveListener(this, &MergeOrderTaskView::OnCompletedChanged);
    _origin = nullptr;
}

bool MergeOrderTaskView::IsCompleteShown() const { return _completeIcon->IsActiveSelf(); }

void MergeOrderTaskView::OnCompletedChanged(bool isCompleted) {
    _completeIcon->SetActive(isCompleted);
    _backImage->SetColor(isCompleted ? _completeColor : _normalColor);
}

void MergeOrderTaskView::OnInfoClicked() {
    if (!_origin) return;
    // The popup gets an item made on the spot from the wanted type and level, not a piece of the
    // board.
    ViewEventBus::Publish(EventRequestShowMergeChainPopup{
        .Element = MergeFactory::CreateItem(_origin->Economy.ItemType, _origin->Economy.Level),
        .IsForceOpen = false});
}

void MergeRewardView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _iconImage, _countText);
}

void MergeRewardView::Init(const MergeRewardItemData& data) {
    _iconImage->SetSprite(data.Icon);
    _countText->SetText(StringUtils::GetNumberWithCommas(data.Amount));
}

void MergeOrderView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, CardRect, _guestIconImage, _guestNameText);
    fields("_tasks", _tasks);
    fields.Required("_debugText", _debugText);
    fields.Optional("_readyMark", _readyMark);
    fields.Handler("SetLayout1", &MergeOrderView::SetLayout1);
    fields.Handler("SetLayout2", &MergeOrderView::SetLayout2);
    fields.Handler("SetLayout3", &MergeOrderView::SetLayout3);
    fields.Handler("SetLayout4", &MergeOrderView::SetLayout4);
    fields.Handler("SetLayout5", &MergeOrderView::SetLayout5);
}

// Init writes the order's number into this text, but each enabling hides it.
void MergeOrderView::OnEnable() { _debugText->GetNode().SetActive(false); }

void MergeOrderView::Init(const Shared<MergeOrder>& order) {
    _origin = order->ViewOrigin;
    _debugText->SetText(Format("Order ID: {0}", _origin->OrderId));
    _guestIconImage->SetSprite(_origin->GuestIcon);
    Get::LocalizationUtils().SetLocalizeText(
        _guestNameText,
        LocalizationPair(_origin->GuestNameLocPair.Key, _origin->GuestNameLocPair.ESheet));
    // Virtual, so the rewarded card also rearranges its rows here.
    SetLayoutToCount(_origin->Tasks.Count());
    // Tasks beyond the last slot are not shown: with five tasks and four slots, the first four are
    // bound. Deinit walks the same range.
    for (int i = 0; i < _origin->Tasks.Count() && i < _tasks.Count(); ++i)
        _tasks[i]->Init(_origin->Tasks[i]->ViewOrigin);
    if (_readyMark)
        _origin->IsReadyToComplete.AddListener(this, &MergeOrderView::ShowReadyMark, true);
}

void MergeOrderView::Deinit() {
    if (!_origin) return;
    if (_readyMark) {
        _origin->IsReadyToComplete.RemoveListener(this, &MergeOrderView::ShowReadyMark);
        // Turned off by hand, as no signal will do it once the listener is gone.
        _readyMark->SetActive(false);
    }
    // Needs _origin for the task count, so it is cleared only afterwards.
    for (int i = 0; i < _origin->Tasks.Count() && i < _tasks.Count(); ++i) _tasks[i]->Deinit();
    _origin = nullptr;
}

void MergeOrderView::SetLayoutToCount(int count) {
    for (int i = 0; i < _tasks.Count(); ++i) _tasks[i]->GetNode().SetActive(i < count);
}

void MergeOrderView::OnCompleteClicked() {
    // Only asks for completion by number; whether the order is ready is not tested here.
    if (_origin) ViewEventBus::Publish(EventRequestCompleteMergeOrder{.OrderId = _origin->OrderId});
}

void MergeOrderViewRewarded::Describe(Fields& fields) {
    MergeOrderView::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, FadeGroup, CompleteButtonRect, _completeButton, _rowTop,
                    _rowBot);
    fields("_rewards", _rewards);
}

// The top row appears from four tasks on. With exactly four the third slot leads the top row, and
// with any other count it belongs to the bottom row.
void MergeOrderViewRewarded::SetLayoutToCount(int count) {
    MergeOrderView::SetLayoutToCount(count);
    _rowTop->SetActive(count > 3);
    if (_tasks.Count() < 3) return;
    Node& third = _tasks[2]->GetNode();
    if (count == 4) {
        third.SetParent(_rowTop);
        third.SetAsFirstSibling();
    } else {
        third.SetParent(_rowBot);
        // The slot is already a child here and is counted, so with three children the index is
        // min(3, 2) = 2, the last place.
        third.SetSiblingIndex(std::min(3, _rowBot->ChildCount() - 1));
    }
}

void MergeOrderViewRewarded::Init(const Shared<MergeOrder>& order) {
    MergeOrderView::Init(order);
    // Hides what an earlier order left. An order without a RewardArray yields an empty list, so
    // all stay hidden.
    for (const auto& reward : _rewards) reward->GetNode().SetActive(false);
    const auto rewards =
        _origin->RewardArray ? _origin->RewardArray->GetArray() : List<Shared<MergeRewardEntity>>();
    for (int i = 0; i < rewards.Count() && i < _rewards.Count(); ++i) {
        _rewards[i]->GetNode().SetActive(true);
        _rewards[i]->Init(rewards[i]->GetRewardItemData());
    }
    _origin->IsReadyToComplete.AddListener(this, &MergeOrderViewRewarded::OnReadyChanged, true);
    _completeButton->Clicked.Add(this, &MergeOrderView::OnCompleteClicked);
}

void MergeOrderViewRewarded::Deinit() {
    // Has to happen before the base Deinit, which clears _origin and with it the way to the
    // signal.
    if (_origin) {
        _origin->IsReadyToComplete.RemoveListener(this, &MergeOrderViewRewarded::OnReadyChanged);
        _completeButton->Clicked.Remove(this, &MergeOrderView::OnCompleteClicked);
    }
    MergeOrderView::Deinit();
}

void MergeOrderViewRewarded::OnReadyChanged(bool isReady) {
    _completeButton->SetInteractable(isReady);
    // A card that becomes ready moves to the front of its siblings. When it stops being ready it
    // keeps that place, and only the button is disabled.
    if (isReady) GetNode().SetAsFirstSibling();
}

} // namespace Source

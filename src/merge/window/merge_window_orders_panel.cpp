/*
 * Shows up to two orders of a shared list on reused cards inside a scroll and steps through the
 * list in a ring. `_index` is the order on the first card, and the second card holds the one after
 * it. `Init` can run again with a changed list and keeps `_index` while it still fits. The next
 * button moves the index at once, but the cards are refilled only when the scroll has ended.
 */
#include "merge/window/merge_window_orders_panel.h"

#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/widget_tweens.h"
#include "merge/views/merge_order_views.h"
#include "ui/model/popup_events.h"

namespace Source {

void MergeWindowOrdersPanel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _root, _buttonNext, _scroll);
    fields("_views", _views);
}

// A tap on a card opens the orders window, where orders are handed in.
void MergeWindowOrdersPanel::OnEnable() {
    _buttonNext->Clicked.Add(this, &MergeWindowOrdersPanel::OnNextClicked);
    for (const auto& view : _views) {
        if (const auto button = view->GetNode().GetComponent<Button>())
            button->Clicked.Add(this, [] {
                ViewEventBus::Publish(
                    EventRequestShowPopup{.PopupType = PopupType::MergeOrdersWindow});
            });
    }
}

void MergeWindowOrdersPanel::OnDisable() {
    _buttonNext->Clicked.RemoveAllOf(this);
    for (const auto& view : _views) {
        if (const auto button = view->GetNode().GetComponent<Button>())
            button->Clicked.RemoveAllOf(this);
    }
}

void MergeWindowOrdersPanel::Init(const Shared<MergeOrderList>& orders) {
    // A null list becomes an empty one, so `InitOrders` and the count below can dereference
    // `_orders`.
    _orders = orders ? orders : Make<MergeOrderList>();
    InitOrders();
    _buttonNext->GetNode().SetActive(_orders->Count() > 1);
}

void MergeWindowOrdersPanel::InitOrders() {
    const MergeOrderList& orders = *_orders;
    if (orders.IsEmpty()) {
        _root->SetActive(false);
        return;
    }
    _root->SetActive(true);
    for (const auto& view : _views) view->Deinit();
    // The list may be shorter than at the last call: index 2 with two orders left gives 3 > 2 and
    // goes back to 0.
    if (_index + 1 > orders.Count()) _index = 0;
    if (!_views.IsEmpty()) _views[0]->Init(orders[_index]);
    // The second card wraps round: at index 1 of two orders it shows order 0. With a single order
    // it is left as `Deinit` made it.
    if (orders.Count() >= 2 && _views.Count() >= 2)
        _views[1]->Init(orders[_index + 1 < orders.Count() ? _index + 1 : 0]);
}

void MergeWindowOrdersPanel::OnNextClicked() {
    // Taps during the scroll are dropped, so the index moves one step per scroll.
    if (_tween.IsActive() || _orders->IsEmpty()) return;
    _index = (_index + 1) % _orders->Count();
    _tween = Tweens::Scroll(_scroll, {0, 1}, 0.33f)
                 .SetEase(Ease::InOutBack)
                 .OnComplete({this, [this] {
                                  // The scroll jumps back to its start while the second card
                                  // becomes the first, both among its siblings and in `_views`, so
                                  // the order just scrolled to stays in view.
                                  _scroll->SetNormalizedPosition({0, 0});
                                  if (_views.Count() >= 2) {
                                      _views[0]->GetNode().SetAsFirstSibling();
                                      std::swap(_views[0], _views[1]);
                                  }
                                  InitOrders();
                              }});
}

} // namespace Source

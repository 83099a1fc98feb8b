/*
 * Fills the window with one pooled card per order and keeps `_views` as the list of cards now
 * shown. Showing the window spawns cards from its argument, and later orders can come in through
 * the same `SpawnOrderView`. A card leaves either when the window hides or after its closing
 * animation, both through `Release`, which clears it before the pool takes it back.
 */
#include "merge/views/merge_order_window.h"

#include "core/pools/expandable_pool.h"
#include "engine/data/codec.h"
#include "engine/widgets/alpha_group.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweens.h"
#include "merge/views/merge_order_views.h"
#include "ui/widgets/tutorial_refresh_element.h"

namespace Source {

void MergeOrderWindow::Describe(Fields& fields) {
    BaseScrollWindow::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _ordersHolder, _orderViewPrefab, _emptyText);
    fields("_tutorialElements", _tutorialElements);
}

void MergeOrderWindow::OnShow(const PopupArgument& args) {
    BaseScrollWindow::OnShow(args);
    if (!_itemsPool) _itemsPool = std::make_unique<ExpandablePool>(_ordersHolder);
    const auto orders = args.Or<Shared<MergeOrderList>>(Make<MergeOrderList>());
    for (const auto& order : *orders) SpawnOrderView(order);
    for (const auto& element : _tutorialElements) element->Refresh();
    UpdateEmptyText();
}

void MergeOrderWindow::OnHide() {
    BaseScrollWindow::OnHide();
    // The list is emptied before the first card is released, so nothing reached from `Release`
    // finds half-released cards in `_views`.
    for (const auto& view : std::exchange(_views, {})) Release(view);
}

void MergeOrderWindow::SpawnOrderView(const Shared<MergeOrder>& order) {
    if (!_itemsPool) _itemsPool = std::make_unique<ExpandablePool>(_ordersHolder);
    const auto view = _itemsPool->Spawn(_orderViewPrefab);
    view->GetNode().SetParent(_ordersHolder);
    view->GetNode().SetLocalScale(Vec3::One());
    view->GetNode().SetAsLastSibling();
    view->Init(order);
    _views.Add(view);
    UpdateEmptyText();
}

void MergeOrderWindow::CompleteOrder(int orderId) {
    const auto* found = _views.Find([&](const auto& view) { return view->OrderId() == orderId; });
    if (!found) return;
    // A copy of the handle, because `found` points into `_views`, which may change before the
    // tween ends.
    const Handle<MergeOrderViewRewarded> view = *found;
    const Vec2 size = view->CardRect->SizeDelta();
    Tweens::Fade(view->FadeGroup, 0, CompleteSeconds).SetEase(Ease::InBack);
    Tweens::Resize(view->CardRect, {0, 0}, CompleteSeconds)
        .SetEase(Ease::InBack)
        .OnComplete({view, [this, view, size] {
                         // The card stays in `_views` until now, so the empty text waits for the
                         // animation. Its size and alpha, both brought to zero, are put back for
                         // the next order that takes this card from the pool.
                         _views.Remove(view);
                         Release(view);
                         view->CardRect->SetSizeDelta(size);
                         view->FadeGroup->SetAlpha(1);
                         UpdateEmptyText();
                     }});
}

void MergeOrderWindow::Release(const Handle<MergeOrderViewRewarded>& view) {
    if (!view) return;
    view->Deinit();
    if (_itemsPool) _itemsPool->Release(view);
}

void MergeOrderWindow::UpdateEmptyText() { _emptyText->SetActive(_views.IsEmpty()); }

bool MergeOrderWindow::IsEmptyTextShown() const { return _emptyText->IsActiveSelf(); }

} // namespace Source

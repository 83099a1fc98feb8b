// The guests' orders as a list of cards with their rewards and a button that hands each order in.
// Its argument is the order service's own list of active orders, as `Shared<MergeOrderList>`.
#pragma once

#include "merge/model/merge_order.h"
#include "ui/windows/base_scroll_window.h"

namespace Engine {
class Text;
}

namespace Source {

class ExpandablePool;
class MergeOrderViewRewarded;
class TutorialRefreshElement;

class MergeOrderWindow : public BaseScrollWindow {
public:
    static constexpr float CompleteSeconds = 0.75f;

    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::MergeOrdersWindow; }
    bool IsBackButtonAvailable() const override { return true; }

    void SpawnOrderView(const Shared<MergeOrder>& order);
    // Fades the order's card away; nothing when no card shows it.
    void CompleteOrder(int orderId);
    const List<Handle<MergeOrderViewRewarded>>& Views() const { return _views; }
    bool IsEmptyTextShown() const;

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void UpdateEmptyText();
    void Release(const Handle<MergeOrderViewRewarded>& view);

    Handle<Node> _ordersHolder;
    Handle<MergeOrderViewRewarded> _orderViewPrefab;
    Handle<Node> _emptyText;
    List<Handle<TutorialRefreshElement>> _tutorialElements;

    List<Handle<MergeOrderViewRewarded>> _views;
    std::unique_ptr<ExpandablePool> _itemsPool;
};

} // namespace Source

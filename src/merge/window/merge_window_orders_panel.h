// The board window's strip of the guests' orders: two cards, and a button that scrolls on to the
// next order.
#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "merge/model/merge_order.h"

namespace Engine {
class Button;
class ScrollView;
} // namespace Engine

namespace Source {

class MergeOrderView;

class MergeWindowOrdersPanel : public Component {
public:
    void Describe(Fields& fields) override;

    // Holds the order service's own list, so that later changes show at the next refresh.
    void Init(const Shared<MergeOrderList>& orders);
    int Index() const { return _index; }
    bool HasOrders() const { return !_orders->IsEmpty(); }
    const List<Handle<MergeOrderView>>& Views() const { return _views; }
    void OnNextClicked();

private:
    void OnEnable() override;
    void OnDisable() override;
    void InitOrders();

    Handle<Node> _root;
    Handle<Button> _buttonNext;
    Handle<ScrollView> _scroll;
    List<Handle<MergeOrderView>> _views;

    Shared<MergeOrderList> _orders = Make<MergeOrderList>();
    int _index = 0;
    Tween _tween;
};

} // namespace Source

// The guests' orders on the merge board: up to three at a time, in the order of the event's
// balance list, skipping those already handed in. After every change on the board the items are
// matched against the orders, so that each order knows whether it is ready and each item whether
// an order wants it.
#pragma once

#include "core/services/service.h"
#include "merge/model/merge_order.h"

namespace Source {

class EventGoalStateViewOrigin;
class MergeOrderWindow;
struct EventRequestShowPopup;

class MergeOrderService : public Service {
public:
    static constexpr int _maxOrders = 3;

    void Init() override;

    void InitService(const Shared<MergeEconomy>& economy,
                     const Shared<EventGoalStateViewOrigin>& eventGoalStateViewOrigin);
    void ReInitOrders();
    MergeOrderList GetNewOrders(int count) const;
    void RecalculateOrders();
    void UpdateOrdersPanel();
    // Hands in the order when it is active and ready.
    void CompleteOrder(int orderId);

    const Shared<MergeOrderList>& ActiveOrders() const { return _orders; }
    bool NeedPlayOrderCompleteSound() const { return _needPlayOrderCompleteSound; }

private:
    void OnRequestShowPopup(const EventRequestShowPopup& e);
    void OnBoardChanged();
    Handle<MergeOrderWindow> OrdersWindow();

    Shared<MergeOrderList> _orders = Make<MergeOrderList>();
    List<MergeOrderEconomy> _economyOrders;
    Shared<EventGoalStateViewOrigin> _goalOrigin;
    bool _needPlayOrderCompleteSound = false;
    Handle<MergeOrderWindow> _ordersWindow;
};

} // namespace Source

// The guests' orders on the merge board: each asks for a few items of given kinds and levels and
// pays a reward and event points when handed in. The records carry the observable state that the
// order views draw.
#pragma once

#include "core/observables/event_variable.h"
#include "engine/data/media.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_events.h"
#include "ui/model/localization_pair.h"

namespace Source {

class MergeItem;
class MergeOrderTask;

struct MergeOrderTaskViewOrigin {
    Sprite Icon;
    // True exactly while a board item fills the task.
    EventVariable<bool> IsCompleted{false};
    MergeOrderTaskEconomy Economy;
};

struct MergeOrderViewOrigin {
    int OrderId = 0;
    Sprite GuestIcon;
    LocalizationPair GuestNameLocPair;
    List<Shared<MergeOrderTask>> Tasks;
    Shared<MergeRewardArray> RewardArray;
    EventVariable<bool> IsReadyToComplete{false};
    int EventPoints = 0;
};

class MergeOrderTask {
public:
    void Init(const MergeOrderTaskEconomy& taskEco, Sprite icon);
    void SetItem(const Shared<MergeItem>& item);

    MergeOrderTaskEconomy Economy;
    Shared<MergeItem> ReservedItem;
    Shared<MergeOrderTaskViewOrigin> ViewOrigin = Make<MergeOrderTaskViewOrigin>();
};

class MergeOrder {
public:
    void Init(const MergeOrderEconomy& economy);
    void ClearTasks();
    // Lets one board item fill the first free task that wants it, and marks the item.
    void CheckItem(const Shared<MergeItem>& mergeItem);
    bool IsReady() const { return ViewOrigin->IsReadyToComplete.Value(); }

    MergeOrderEconomy Economy;
    Shared<MergeOrderViewOrigin> ViewOrigin = Make<MergeOrderViewOrigin>();
};

using MergeOrderList = List<Shared<MergeOrder>>;

// The orders just brought in; an empty list for none. Service bus.
struct EventMergeOrdersGenerated : EventBase {
    MergeOrderList Orders;
};

} // namespace Source

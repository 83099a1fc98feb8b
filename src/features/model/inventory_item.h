// A reward that is kept for later. Its kind and amount are those of the first reward of its bundle.
#pragma once

#include "state/model/rewards/reward_array.h"

namespace Source {

struct InventoryItem : Object {
    void Describe(Fields& fields);

    // Empty when the bundle lists nothing.
    Shared<RewardDataEntity> FirstReward() const;
    // 0 when there is no reward.
    int Amount() const;
    bool CanSelectAmount() const;
    bool IsNewItem() const { return _isNewItem; }
    void SetIsNewItem(bool isNew);
    void Dispose();

    Shared<Source::RewardArray> RewardArray;
    int InventorySlotIndex = 0;
    Signal<Shared<InventoryItem>> OnDisposed;
    Signal<bool> OnNewItemChanged;

private:
    bool _isNewItem = false;
};

} // namespace Source

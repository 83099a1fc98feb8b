/*
 * Answers questions about a stored item from its first reward and signals changes to listeners.
 */
#include "features/model/inventory_item.h"

#include "engine/data/codec.h"

namespace Source {

void InventoryItem::Describe(Fields& fields) {
    fields("RA", RewardArray);
    fields("I", InventorySlotIndex);
    fields("IsNew", _isNewItem);
}

Shared<RewardDataEntity> InventoryItem::FirstReward() const {
    return RewardArray ? RewardArray->FirstOrNone() : nullptr;
}

int InventoryItem::Amount() const {
    const Shared<RewardDataEntity> reward = FirstReward();
    return reward ? reward->Amount() : 0;
}

// Needs a bundle with at least one reward, unlike Amount, which accepts an empty one.
bool InventoryItem::CanSelectAmount() const {
    return FirstReward()->GetRewardType() != RewardType::Token;
}

void InventoryItem::SetIsNewItem(bool isNew) {
    // Listeners hear only real changes, not repeated values.
    if (_isNewItem == isNew) return;
    _isNewItem = isNew;
    OnNewItemChanged(isNew);
}

void InventoryItem::Dispose() { OnDisposed(Pin(this)); }

} // namespace Source

/*
 * Changes a reward's amount and decides whether two rewards stack, using the kind and, where the
 * class asks for it, the sub-type.
 */
#include "state/model/rewards/reward_data_entity.h"

#include "engine/data/codec.h"

namespace Source {

void RewardDataEntity::Describe(Fields& fields) { fields("_amount", _amount); }

// The sum is made in 64 bits, as overflow of a signed int is undefined; the cast then wraps, so
// 2147483647 plus 1 becomes -2147483648.
void RewardDataEntity::Combine(int value) {
    _amount = static_cast<int>(std::int64_t{_amount} + value);
}

void RewardDataEntity::Consume(int value) {
    _amount = static_cast<int>(std::int64_t{_amount} - value);
}

bool RewardDataEntity::Equals(const RewardDataEntity& other) const {
    if (GetRewardType() != other.GetRewardType()) return false;
    return !IsToldApartBySubType() || GetRewardSubType() == other.GetRewardSubType();
}

// One null and one present reward are unequal, and neither is dereferenced.
bool RewardDataEntity::AreEqual(const Shared<RewardDataEntity>& a,
                                const Shared<RewardDataEntity>& b) {
    return a && b ? a->Equals(*b) : !a && !b;
}

} // namespace Source

// One reward of one kind. Rewards that come from balance data are shared: change only a `Clone`.
#pragma once

#include "state/model/rewards/reward_type.h"

namespace Source {

struct RewardItemData;

class RewardDataEntity : public Object {
public:
    explicit RewardDataEntity(int amount = 0) : _amount(amount) {}
    virtual void Describe(Fields& fields);

    int Amount() const { return _amount; }
    void SetAmount(int amount) { _amount = amount; }
    // Neither clamps.
    void Combine(int value);
    void Consume(int value);

    virtual RewardType GetRewardType() const = 0;
    // Throws when the reward is of another kind.
    template <class T> const T& As() const { return dynamic_cast<const T&>(*this); }
    // The detail of analytics records.
    virtual std::string GetRewardSubType() const { return {}; }
    virtual std::string ToString() const { return NameOf(GetRewardType()); }
    virtual Shared<RewardDataEntity> Clone() const = 0;

    // What a window shows for this reward; empty for the kinds that are never shown.
    Shared<RewardItemData> GetRewardItemData() const;
    // Whether the reward may be used here and now. One that may not tells the player why.
    virtual bool TryAffect() const { return true; }

    // Whether two rewards stack. The amount never counts, and most kinds compare nothing else.
    bool Equals(const RewardDataEntity& other) const;
    bool operator==(const RewardDataEntity& other) const { return Equals(other); }
    // Two absent rewards are equal.
    static bool AreEqual(const Shared<RewardDataEntity>& a, const Shared<RewardDataEntity>& b);

protected:
    // True for the kinds whose sub-type is part of their identity.
    virtual bool IsToldApartBySubType() const { return false; }

    int _amount;
};

template <class Self, RewardType Kind> class RewardOfKind : public RewardDataEntity {
public:
    RewardOfKind() = default;
    explicit RewardOfKind(int amount) : RewardDataEntity(amount) {}

    RewardType GetRewardType() const final { return Kind; }
    Shared<RewardDataEntity> Clone() const final {
        return Make<Self>(static_cast<const Self&>(*this));
    }
};

} // namespace Source

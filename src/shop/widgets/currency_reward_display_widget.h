// An amount of coins or gems. It shows nothing for any other kind of reward.
#pragma once

#include "engine/scene/component.h"
#include "state/model/rewards/reward_type.h"

namespace Source {

class InfoLineWidget;

class CurrencyRewardDisplayWidget : public Component {
public:
    void Describe(Fields& fields) override;
    void Set(RewardType type, int amount);

private:
    Handle<InfoLineWidget> _softCurrencyWidget;
    Handle<InfoLineWidget> _hardCurrencyWidget;
};

} // namespace Source

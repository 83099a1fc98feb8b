// Facts and requests about income and spending, in play and while away.
#pragma once

#include "core/events/event_base.h"
#include "world/model/building_roles.h"

#include <typeindex>

namespace Source {

class IPassiveIncomeObject;
class IPeriodicMoneySpendingObject;

struct EventEarningsMultiplierChanged : EventBase {
    float OldValue = 0;
    float NewValue = 0;
};

// Once every game hour.
struct EventEcoCalculationTime : EventBase {
    TimeSpan GameTime;
};

struct EventPassiveIncomeObjectAdded : EventBase {
    Shared<IPassiveIncomeObject> IncomeObject;
};

// The hour's amounts, by the class of their producer.
struct EventPassiveIncomeProduced : EventBase {
    Map<std::type_index, float> IncomeLookup;
};

struct EventPeriodicSpendingObjectAdded : EventBase {
    Shared<IPeriodicMoneySpendingObject> SpendingObject;
};

struct EventPassiveSpendingProduced : EventBase {
    Map<PeriodicMoneySpendingObjectType, float> SpendingLookup;
};

struct EventOfflineIncome : EventBase {
    float IncomeAmount = 0;
    float SpendingAmount = 0;
    float ResultAmount = 0;
};

struct EventRequestActivatePeriodicSoftCurrencyReward : EventBase {
    std::string TipChestId;
};

struct EventPeriodicSoftCurrencyRewardTaken : EventBase {
    float RewardAmount = 0;
    std::string TipChestId;
};

} // namespace Source

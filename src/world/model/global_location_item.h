// The live state of one location, whether it is loaded or not.
#pragma once

#include "core/observables/event_variable.h"
#include "world/model/location_type.h"

namespace Source {

struct TimeLimitedLocationGoalData;

struct GlobalLocationItem : Object {
    explicit GlobalLocationItem(std::string locationId) : LocationId(std::move(locationId)) {}

    const std::string LocationId;
    // When the offline income stops growing.
    EventVariable<std::int64_t> IncomeEndUnixTime;
    EventVariable<int> IncomeSecondsLeft;
    // When the location was last entered or left.
    EventVariable<std::int64_t> LastUnixTime;
    EventVariable<float> SoftCurrency;
    EventVariable<bool> IsPurchased;
    EventVariable<bool> IsAvailableForPurchase;
    EventVariable<bool> IsCurrentlyUsed;
    EventVariable<int> RequiredStars;
    EventVariable<int> CurrentStars;
    // The live events write these three.
    EventVariable<float> EventLocationLeftSeconds;
    EventVariable<bool> IsEventLocationRunning;
    EventVariable<bool> IsEventLocationVisible;
    Source::LocationType LocationType = Source::LocationType::Regular;
    Shared<TimeLimitedLocationGoalData> GoalData;
};

} // namespace Source

// The entries of the list of locations, mirrored from the location registry.
#pragma once

#include "core/observables/event_variable.h"
#include "world/model/location_type.h"

namespace Source {

struct TimeLimitedLocationGoalData;

class BaseLocationItemViewOrigin : public Object {
public:
    explicit BaseLocationItemViewOrigin(std::string locationId)
        : LocationId(std::move(locationId)) {}

    const std::string LocationId;
    // 0 once the offline income has stopped growing.
    EventVariable<int> IncomeSecondsLeft;
    EventVariable<int> SoftCurrency;
    EventVariable<bool> IsAvailableForPurchase;
    EventVariable<bool> IsPurchased;
    EventVariable<bool> IsCurrentlyUsed;
    EventVariable<int> RequiredStars;
    // An inn never entered has earned nothing yet, so no offline time runs out for it.
    EventVariable<bool> HasBeenVisited;
    Source::LocationType LocationType = Source::LocationType::Regular;
};

class RegularLocationItemViewOrigin : public BaseLocationItemViewOrigin {
public:
    using BaseLocationItemViewOrigin::BaseLocationItemViewOrigin;

    EventVariable<int> CurrentStars;
};

// Its own fields announce nothing: read them again when the list is announced.
class EventLocationItemViewOrigin : public BaseLocationItemViewOrigin {
public:
    using BaseLocationItemViewOrigin::BaseLocationItemViewOrigin;

    bool CanDisplayInTavernList() const {
        return (IsEventLocationRunning || IsEventLocationVisible) && EventLocationLeftSeconds > 0;
    }

    float EventLocationLeftSeconds = 0;
    bool IsEventLocationRunning = false;
    bool IsEventLocationVisible = false;
    float EventLocationTotalDuration = 0;
    Shared<TimeLimitedLocationGoalData> GoalData;
};

} // namespace Source

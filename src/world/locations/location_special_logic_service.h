// Keeps the rules of each kind of event location, attaches them while such a location is loaded,
// and forwards the live events' questions. A regular or unknown location answers 0 and false.
#pragma once

#include "core/services/service.h"
#include "world/model/location_type.h"

namespace Source {

class EventGoalStateViewOrigin;
class LocationEventGoalStateViewOrigin;
class LocationSpecialLogic;

class LocationSpecialLogicService : public Service {
public:
    void Init() override;

    // Made on first use; none for `Regular` or a kind without rules of its own.
    Shared<LocationSpecialLogic> GetSpecialLogic(LocationType type);
    // Replaces the rules of that kind.
    void SetSpecialLogic(LocationType type, Shared<LocationSpecialLogic> logic);

    bool CheckStartPreCondition(LocationType type);
    float GetProgressValue(LocationType type);
    bool IsLocationRewardAvailable(const std::string& locationId);
    int GetMaxStep(const EventGoalStateViewOrigin& origin);
    int GetStartStep(const EventGoalStateViewOrigin& origin);
    int GetStep(const LocationEventGoalStateViewOrigin& origin);

private:
    Shared<LocationSpecialLogic> LogicOf(const std::string& locationId);

    Map<LocationType, Shared<LocationSpecialLogic>> _logics;
};

} // namespace Source

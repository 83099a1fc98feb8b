// The arithmetic of one event location's schedule: whether it starts now, the saved record of a
// run that starts, and the timers and calendar entry of each period.
#pragma once

#include "core/services/service.h"
#include "events/calendar/event_calendar_model.h"

namespace Source {

class LocationSpecialLogicService;
class LocationsCacheSystem;
class LocationsSystem;
class ProgressSurfingService;
struct GlobalLocationItem;
struct LocationModel;
struct TimeLimitedLocationSettingData;

class LocationEventAvailabilityService : public Service {
public:
    void Init() override;

    // Starts the run when now lies strictly inside this period's window and the kind allows it;
    // the new saved record is left in `locationModel`.
    bool TryCreateLocationEvent(DateTime globalStartIntervalDate,
                                const TimeLimitedLocationSettingData& location,
                                Shared<LocationModel>& locationModel);
    // Sets both the running and the visible flag; none for a location the table does not know.
    Shared<GlobalLocationItem> UpdateLocationStatus(const std::string& eventId, bool active);
    // The saved record of a run that starts at `startEventTime`, with the kind's start values.
    Shared<LocationModel> CreateLocationModel(const std::string& eventId, int startEventTime);
    // Shows, hides and times the location, and describes its period for the calendar.
    void UpdateLocationTimers(DateTime globalStartIntervalDate,
                              const TimeLimitedLocationSettingData& location,
                              EventCalendarModel& eventCalendarModel);

private:
    Handle<LocationsSystem> _locationsSystem;
    Handle<ProgressSurfingService> _progressSurfingService;
    Handle<LocationsCacheSystem> _locationsCacheSystem;
    Handle<LocationSpecialLogicService> _locationSpecialLogicService;
};

} // namespace Source

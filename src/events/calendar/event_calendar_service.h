// Gathers what the event calendar shows: the periods of the event locations, then those of the
// special events, without the ones that are over for good, in the order of their starts.
#pragma once

#include "core/services/service.h"
#include "events/calendar/event_calendar_model.h"

namespace Source {

class LocationEventSystem;
class ProgressStorageService;
class SpecialEventSystem;

class EventCalendarService : public Service {
public:
    void Init() override;

    List<EventCalendarModel> GetCalendarEvents() const;

private:
    Handle<ProgressStorageService> _progressStorageService;
    Handle<LocationEventSystem> _locationEventSystem;
    Handle<SpecialEventSystem> _specialEventSystem;
};

} // namespace Source

/*
 * Asks both event systems for their periods at the present moment, lets each model decide whether
 * it is still worth showing, and sorts what remains by start. Init must run first, since it finds
 * the systems; a system that was not found adds nothing to the list.
 */
#include "events/calendar/event_calendar_service.h"

#include "core/time/network_time_helper.h"
#include "events/locations/location_event_system.h"
#include "events/special/special_event_system.h"
#include "state/progress/progress_storage_service.h"
#include "ui/calendar/date_time_utils.h"

namespace Source {

void EventCalendarService::Init() {
    Service::Init();
    _progressStorageService = Get::Service<ProgressStorageService>();
    _locationEventSystem = Get::Service<LocationEventSystem>();
    _specialEventSystem = Get::Service<SpecialEventSystem>();
}

List<EventCalendarModel> EventCalendarService::GetCalendarEvents() const {
    const DateTime now = NetworkTimeHelper::GetLocalTime(false);
    const int seconds = DateTimeUtils::DateTimeToUnixTime(now);
    List<EventCalendarModel> events;
    // The casts give both pointers one type, which the braced list needs. A null pointer stays
    // null through them, so the check below still catches it.
    for (GameplayEventService* system :
         {static_cast<GameplayEventService*>(_locationEventSystem.Get()),
          static_cast<GameplayEventService*>(_specialEventSystem.Get())}) {
        if (!system) continue;
        for (EventCalendarModel& model : system->GetCalendarEvents(seconds)) {
            if (model.IsNeedToShowInCalendar(NetworkTimeHelper::GetLocalTime(false)))
                events.Add(std::move(model));
        }
    }
    events.SortBy([](const EventCalendarModel& model) { return model.StartAt; });
    return events;
}

} // namespace Source

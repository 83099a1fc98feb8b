#include "events/merge_event/merge_event_special_logic.h"

#include "state/model/balance/event_economies.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "ui/calendar/date_time_utils.h"

namespace Source {

void MergeEventSpecialLogic::Init(const Shared<SpecialEventEconomy>& economy,
                                  const Shared<TimeLimitedEventSettingData>& data) {
    _eventId = data->EventId;
    _specialEventType = economy->SpecialEventType;
    EventSpecialLogic::Init(economy, data);
}

Shared<EventGoalStateViewOrigin> MergeEventSpecialLogic::GetViewOrigin() {
    if (_viewOrigin) return _viewOrigin;
    auto origin = Make<SpecialEventViewOrigin>();
    origin->SpecialEventType = _specialEventType;
    origin->EventId = _eventId;
    return origin;
}

// TODO(merge): the dates of the current period's run and of the next.
EventCalendarModel MergeEventSpecialLogic::GetEventCalendarModel(int /*time*/) {
    EventCalendarModel model;
    model.Id = _eventId;
    model.LocationType = LocationType::Regular;
    model.SpecialEventType = _specialEventType;
    model.StartAt = DateTimeUtils::UnixTimeToDateTime(_tleSetting->StartAt);
    model.NextPeriodStart = model.StartAt;
    model.Duration = _tleSetting->Duration;
    model.IsLocalTime = _tleSetting->IsLocalTime;
    // Not playable yet.
    model.IsActive = false;
    return model;
}

} // namespace Source

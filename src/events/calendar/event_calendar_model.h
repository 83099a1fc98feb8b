// One period of an event, with the date arithmetic that the calendar's views share.
#pragma once

#include "events/model/special_event_type.h"
#include "ui/model/day_element_type.h"
#include "world/model/location_type.h"

namespace Source {

struct EventCalendarModel {
    // Hours of the day: an event that starts after the first is drawn from the next day, and one
    // that ends before the second up to the day before.
    static constexpr int StartTimeLimit = 18;
    static constexpr int EndTimeLimit = 12;

    DateTime EndAt() const { return StartAt.AddSeconds(Duration); }
    DateTime NextPeriodEndAt() const { return NextPeriodStart.AddSeconds(Duration); }
    DateTime LocalStartAt() const { return ToLocal(StartAt); }
    DateTime LocalEndAt() const { return ToLocal(EndAt()); }
    DateTime LocalNextStartAt() const { return ToLocal(NextPeriodStart); }
    DateTime LocalNextEndAt() const { return ToLocal(NextPeriodEndAt()); }
    static DateTime CurrentTime();

    bool IsRunning() const;
    bool IsNeedToShowInCalendar(DateTime time) const;
    // The days of this period, or of the next once this one is over.
    std::string GetNexEventDateText() const;
    DayElementType GetDayElementType(DateTime dayTime) const;

    std::string Id;
    Source::LocationType LocationType = Source::LocationType::Regular;
    Source::SpecialEventType SpecialEventType{};
    DateTime StartAt;
    // In seconds.
    int Duration = 0;
    // No later than `StartAt` for an event that does not repeat.
    DateTime NextPeriodStart;
    // Otherwise the times are UTC.
    bool IsLocalTime = false;
    bool IsActive = false;

private:
    DateTime ToLocal(DateTime time) const;
};

} // namespace Source

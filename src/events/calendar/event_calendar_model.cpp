/*
 * Works out from a period's start and duration whether it is running, whether the calendar lists
 * it, which days it covers and how its dates read. Times are turned to local ones first, then
 * DaySpan rounds them to whole days, so the date text and the day cells share the same rounding.
 * Whether the event is running is judged by the exact time instead.
 */
#include "events/calendar/event_calendar_model.h"

#include "core/time/network_time_helper.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"

namespace Source {
namespace {

// The days on which a period is drawn.
struct DaySpan {
    DaySpan(DateTime start, DateTime end) : First(start.Date()), Last(end.Date()) {
        // The limit itself still counts as the same day: a start at 18:00 on the 3rd keeps the
        // 3rd, one at 18:30 gives the 4th.
        if (start.TimeOfDay().TotalHours() > EventCalendarModel::StartTimeLimit)
            First = First.AddDays(1);
        const bool endsEarly = end.TimeOfDay().TotalHours() < EventCalendarModel::EndTimeLimit;
        // An end at 11:59 on the 7th gives the 6th, one at 12:00 keeps the 7th. The earliest date
        // has no day before it, so it stays.
        if (endsEarly && Last > DateTime::MinValue()) Last = Last.AddDays(-1);
    }

    bool Contains(DateTime day) const { return First <= day && day <= Last; }

    DateTime First, Last;
};

std::string ShortMonthOf(DateTime day) {
    return Lang::Get(Format("Calendar.Month.Short.{0}", day.Month()), ESheet::Common);
}

} // namespace

DateTime EventCalendarModel::CurrentTime() { return NetworkTimeHelper::GetLocalTime(false); }

bool EventCalendarModel::IsRunning() const {
    // The start is included and the end is not: with a start at 10:00 and a duration of 3600, it
    // runs at 10:00 but no longer at 11:00.
    return LocalStartAt() <= CurrentTime() && LocalEndAt() > CurrentTime();
}

bool EventCalendarModel::IsNeedToShowInCalendar(DateTime time) const {
    // The time passed in must be local, as the end is. A period that is over stays listed while a
    // later one is known.
    return IsActive && (time < LocalEndAt() || NextPeriodStart > StartAt);
}

std::string EventCalendarModel::GetNexEventDateText() const {
    const auto [first, last] = EndAt() < CurrentTime()
                                   ? DaySpan(LocalNextStartAt(), LocalNextEndAt())
                                   : DaySpan(LocalStartAt(), LocalEndAt());
    // Each language orders month and day in its own way, and names the month once in a range
    // that stays within it.
    const auto pattern = [](const char* key) { return Lang::Get(key, ESheet::Common); };
    // Compares the rounded days, so an event from 10:00 on the 3rd to 09:00 on the 4th reads as a
    // single date, the 3rd.
    if (first == last) return Format(pattern("Calendar.Date"), ShortMonthOf(first), first.Day());
    if (last.Month() == first.Month()) {
        return Format(pattern("Calendar.DateRange.SameMonth"), ShortMonthOf(first), first.Day(),
                      last.Day());
    }
    return Format(pattern("Calendar.DateRange"), ShortMonthOf(first), first.Day(),
                  ShortMonthOf(last), last.Day());
}

DayElementType EventCalendarModel::GetDayElementType(DateTime dayTime) const {
    const DateTime day = dayTime.Date();
    // Today goes by the clock and not by the rounded days: an event that ended at 09:00 this
    // morning leaves today empty, and one that began at 19:00 this evening already marks it.
    if (day == DateTime::Now().Date()) {
        return IsRunning() ? DayElementType::Current : DayElementType::CurrentEmpty;
    }
    const bool isEventDay = DaySpan(LocalStartAt(), LocalEndAt()).Contains(day) ||
                            DaySpan(LocalNextStartAt(), LocalNextEndAt()).Contains(day);
    return isEventDay ? DayElementType::Full : DayElementType::Empty;
}

DateTime EventCalendarModel::ToLocal(DateTime time) const {
    return DateTimeUtils::GetLocalDateTime(time, IsLocalTime);
}

} // namespace Source

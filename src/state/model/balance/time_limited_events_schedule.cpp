/*
 * Describes the event schedule, splits it by kind and computes where repeating periods begin. The
 * start date is kept as three integers and joined into a date on request. A caller passes that
 * date and the current one to get the start of the running period, then passes the result on to
 * get the start of the next.
 */
#include "state/model/balance/time_limited_events_schedule.h"

#include "core/time/unix_time.h"
#include "engine/data/codec.h"

namespace Source {

void TimeLimitedEventSettingData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, EventId, RequiredStars, IntervalDays, NotifyAt, StartAt, Duration,
                    IsLocationEvent, IsActive, IsLocalTime);
}

void TimeLimitedLocationGoalData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ResourceType, IsSalesTargeted);
}

void TimeLimitedLocationSettingData::Describe(Fields& fields) {
    // The base's fields come from this explicit call, since the Describe of these structs is not
    // virtual.
    TimeLimitedEventSettingData::Describe(fields);
    fields("GoalData", GoalData);
}

void TimeLimitedEventsSchedule::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    HARTHOLD_FIELDS(fields, Events, _globalStartIntervalYear, _globalStartIntervalMonth,
                    _globalStartIntervalDay);
}

DateTime TimeLimitedEventsSchedule::GlobalStartIntervalDate() const {
    return DateTime(_globalStartIntervalYear, _globalStartIntervalMonth, _globalStartIntervalDay);
}

void TimeLimitedEventsSchedule::SetGlobalStartIntervalDate(int year, int month, int day) {
    _globalStartIntervalYear = year;
    _globalStartIntervalMonth = month;
    _globalStartIntervalDay = day;
}

List<Shared<TimeLimitedLocationSettingData>> TimeLimitedEventsSchedule::GetLocationEvents() const {
    // Tests only the kind, so inactive events are returned too. With GetSpecialEvents it splits
    // the table: an event is in exactly one of the two lists.
    return Events.Where([](const auto& event) { return event->IsLocationEvent; });
}

List<Shared<TimeLimitedLocationSettingData>> TimeLimitedEventsSchedule::GetSpecialEvents() const {
    return Events.Where([](const auto& event) { return !event->IsLocationEvent; });
}

namespace TimeLimitedEventExtensions {

int GetPeriodStartTime(DateTime globalStartIntervalDate, DateTime current, int intervalDays) {
    // Also keeps the division below from a zero divisor.
    if (intervalDays <= 0) throw ArgumentError("An event's period must be at least one day");
    // Dropping the time of day makes a period change at midnight rather than at the hour of the
    // call.
    const auto days = static_cast<float>((current.Date() - globalStartIntervalDate).TotalDays());
    // Rounds down to whole periods. On day 17 with a 7-day interval, 17 / 7 gives 2, so the period
    // began on day 14. A date one day before the start gives -1, the period that began seven days
    // earlier.
    const double periods = FloorToInt(days / static_cast<float>(intervalDays));
    const DateTime start = globalStartIntervalDate.AddDays(periods * intervalDays);
    return ToUnixTime32(UnixSecondsOf(start));
}

int GetEventPeriodStartTime(const TimeLimitedEventSettingData& location,
                            DateTime globalStartIntervalDate, DateTime current) {
    return GetPeriodStartTime(globalStartIntervalDate, current, location.IntervalDays);
}

int GetPeriodNextStartTime(int intervalDays, int startTime) {
    // Adds in 64 bits, so the sum cannot overflow an int before it is converted. Seven days add
    // 604800 seconds.
    return ToUnixTime32(std::int64_t{startTime} +
                        TimeSpan::FromDays(intervalDays).Ticks / TimeSpan::TicksPerSecond);
}

int GetEventPeriodNextStartTime(const TimeLimitedEventSettingData& location, int startTime) {
    return GetPeriodNextStartTime(location.IntervalDays, startTime);
}

} // namespace TimeLimitedEventExtensions

} // namespace Source

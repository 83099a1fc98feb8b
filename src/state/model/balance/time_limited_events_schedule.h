// When each live event runs. Events repeat in periods of whole days, counted from one start date.
#pragma once

#include "state/model/balance/economy_file.h"
#include "state/model/currency_type.h"

namespace Source {

struct TimeLimitedEventSettingData {
    void Describe(Fields& fields);

    // The id of an event location, or the name of a special event's balance asset.
    std::string EventId;
    int RequiredStars = 0;
    int IntervalDays = 0;
    // In seconds: shown before the start, from the period's start to the event's, and running.
    int NotifyAt = 0;
    int StartAt = 0;
    int Duration = 0;
    bool IsLocationEvent = false;
    bool IsActive = true;
    // Whether the times are those of the player's clock rather than UTC.
    bool IsLocalTime = true;
};

// What counts towards an event's milestones.
struct TimeLimitedLocationGoalData {
    void Describe(Fields& fields);

    Source::ResourceType ResourceType{};
    // Sales count, rather than changes of the stock.
    bool IsSalesTargeted = true;
};

struct TimeLimitedLocationSettingData : TimeLimitedEventSettingData {
    void Describe(Fields& fields);

    Shared<TimeLimitedLocationGoalData> GoalData = Make<TimeLimitedLocationGoalData>();
};

struct TimeLimitedLocationEconomyCollection {
    DateTime GlobalStartIntervalDate;
    List<Shared<TimeLimitedLocationSettingData>> Locations;
};

class TimeLimitedEventsSchedule : public EconomyFile {
public:
    void Describe(Fields& fields) override;

    DateTime GlobalStartIntervalDate() const;
    void SetGlobalStartIntervalDate(int year, int month, int day);
    List<Shared<TimeLimitedLocationSettingData>> GetLocationEvents() const;
    List<Shared<TimeLimitedLocationSettingData>> GetSpecialEvents() const;

    List<Shared<TimeLimitedLocationSettingData>> Events;

private:
    int _globalStartIntervalYear = 0;
    int _globalStartIntervalMonth = 0;
    int _globalStartIntervalDay = 0;
};

// Times are seconds since 1970 on the clock of the given dates, without conversion between zones.
namespace TimeLimitedEventExtensions {

int GetPeriodStartTime(DateTime globalStartIntervalDate, DateTime current, int intervalDays);
int GetEventPeriodStartTime(const TimeLimitedEventSettingData& location,
                            DateTime globalStartIntervalDate, DateTime current);
int GetPeriodNextStartTime(int intervalDays, int startTime);
int GetEventPeriodNextStartTime(const TimeLimitedEventSettingData& location, int startTime);

} // namespace TimeLimitedEventExtensions

} // namespace Source

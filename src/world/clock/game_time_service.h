// The game clock: turns frame time into game time and tells when minutes, hours and days pass.
// A long frame or a jump raises each signal at most once, with the time after it.
#pragma once

#include "core/services/service.h"
#include "world/model/game_day_time.h"

namespace Source {

class GameTimeEventsDispatcher;
class LocationLoadService;
struct EventProgressLoaded;

class GameTimeService : public Service {
public:
    void Init() override;
    void Update(float deltaTime, float totalTime) override;

    // Counted from midnight of the day on which the progress was loaded.
    TimeSpan GameTime() const { return _gameTime; }
    bool IsTicking() const { return _isTicking; }

    void BlockTime(const void* blocker);
    void UnblockTime(const void* blocker);

    // Jumps forward to the next occurrence of that time, also while the clock is blocked.
    void SetTime(GameDayTime dayTime);
    // False, and nothing changes, outside the loaded location's night.
    bool SkipNight();

    Signal<bool> OnTickingActive;
    Signal<> OnRealTimeSecond;
    Signal<TimeSpan> OnGameTimeMinute;
    Signal<TimeSpan> OnGameTimeHour;
    Signal<TimeSpan> OnGameTimeDay;
    // With the frame's scaled seconds, or 0 after a jump.
    Signal<TimeSpan, float> OnGameTimeTick;

private:
    void OnProgressLoaded(const EventProgressLoaded& e);
    void Advance(TimeSpan step, float deltaTime);

    Handle<LocationLoadService> _locationLoadService;
    Shared<GameTimeEventsDispatcher> _economyDispatcher;
    TimeSpan _gameTime;
    bool _isTicking = false;
    Set<const void*> _timeBlockers;
    // In floats, sixty sixtieths fall short of a second.
    double _realSeconds = 0;
};

// Publishes `EventEcoCalculationTime` one game hour after it last did. The count never starts
// again while the program runs: when a loaded progress sets the clock back, the part of the hour
// that is left stays left, so no hour is settled twice or skipped, and none waits for the clock to
// catch up with the old time.
class GameTimeEventsDispatcher : public ServiceGenericEventDispatcher<GameTimeService> {
public:
    explicit GameTimeEventsDispatcher(GameTimeService& service);

    void OnClockSet(TimeSpan shift);

private:
    void OnTick(TimeSpan gameTime, float deltaTime);

    std::optional<TimeSpan> _nextEconomyTime;
};

} // namespace Source

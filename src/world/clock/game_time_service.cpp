/*
 * Advances one running game time and signals the boundaries it crosses. Frames and jumps both go
 * through Advance, which stores the new time first and then signals minute, hour, day, real second
 * and tick, in that order. A loaded progress replaces the time directly and raises none of these.
 * The service starts as its own blocker, so frames move the clock only after a load and once no
 * other blocker is left.
 */
#include "world/clock/game_time_service.h"

#include "core/settings/settings_linker.h"
#include "core/utilities/misc_extensions.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/events/income_events.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "world/locations/location_load_service.h"

namespace Source {

namespace {

constexpr int SecondsPerDay = 24 * 60 * 60;

} // namespace

void GameTimeService::Init() {
    _locationLoadService = Get::Service<LocationLoadService>();
    _economyDispatcher = CreateEventDispatcher<GameTimeEventsDispatcher>();
    BlockTime(this);
    Subscribe(&GameTimeService::OnProgressLoaded);
}

void GameTimeService::OnProgressLoaded(const EventProgressLoaded& e) {
    // A damaged minute is not trusted further than the hour it belongs to.
    const int minutes = std::clamp(e.Progress->GameDayMinutes, 0, 59);
    const TimeSpan loaded =
        TimeSpan::FromHours(e.Progress->GameDayHours) + TimeSpan::FromMinutes(minutes);
    // Must come before the new time is stored, since the shift is the difference of the two. With
    // the clock at 30:00, the next settlement at 30:20 and a loaded time of 08:00, the shift is
    // -22 hours and the settlement moves to 08:20.
    _economyDispatcher->OnClockSet(loaded - _gameTime);
    _gameTime = loaded;
    UnblockTime(this);
}

void GameTimeService::BlockTime(const void* blocker) {
    _timeBlockers.Add(blocker);
    _isTicking = false;
    OnTickingActive(false);
}

// Blockers form a set, so one call undoes any number of blocks by the same blocker. The signal
// comes only when the last one goes; unblocking a running clock is silent.
void GameTimeService::UnblockTime(const void* blocker) {
    _timeBlockers.Remove(blocker);
    const bool isTicking = _timeBlockers.IsEmpty();
    if (std::exchange(_isTicking, isTicking) != isTicking) OnTickingActive(isTicking);
}

void GameTimeService::Update(float deltaTime, float /*totalTime*/) {
    if (!_isTicking) return;
    const float gameSeconds = Get::Settings().Gameplay->GameTimeFactor * deltaTime;
    Advance(TimeSpan::FromSeconds(static_cast<double>(gameSeconds)), deltaTime);
}

void GameTimeService::SetTime(GameDayTime dayTime) {
    int seconds = dayTime.TotalSeconds() - MiscExtensions::GetCurrentDaySeconds(_gameTime);
    // From 22:00 to 06:00 the difference is 21600 - 79200 = -57600, and a day more makes it 28800,
    // eight hours ahead. Asking for the present time gives a step of 0.
    if (seconds < 0) seconds += SecondsPerDay;
    Advance(TimeSpan::FromSeconds(seconds), 0);
}

bool GameTimeService::SkipNight() {
    const Shared<LocationInfo> location = _locationLoadService->CurrentLocationInfo();
    if (!location->NightSkipInterval.IsInInterval(_gameTime)) return false;
    SetTime(location->NightSkipResult);
    return true;
}

void GameTimeService::Advance(TimeSpan step, float deltaTime) {
    const TimeSpan earlier = std::exchange(_gameTime, _gameTime + step);
    const auto hasCrossed = [&](std::int64_t unit) {
        // Compares whole units, not the length of the step: from 10:59:50 to 11:00:10 both a
        // minute and an hour are crossed in 20 seconds.
        return earlier.Ticks / unit != _gameTime.Ticks / unit;
    };
    if (hasCrossed(TimeSpan::TicksPerMinute)) {
        OnGameTimeMinute(GameTime());
        Guarded([&] { Get::ViewVars().GameDayTime.SetValue(WithinDay(_gameTime)); });
    }
    if (hasCrossed(TimeSpan::TicksPerHour)) OnGameTimeHour(GameTime());
    if (hasCrossed(TimeSpan::TicksPerDay)) OnGameTimeDay(GameTime());

    // Counts only frames in which the clock runs, because Update leaves early while blocked and a
    // jump adds 0.
    const std::int64_t wholeSeconds = ToLong(_realSeconds);
    _realSeconds += static_cast<double>(deltaTime);
    if (ToLong(_realSeconds) != wholeSeconds) OnRealTimeSecond();
    OnGameTimeTick(GameTime(), deltaTime);
}

GameTimeEventsDispatcher::GameTimeEventsDispatcher(GameTimeService& service)
    : ServiceGenericEventDispatcher(service) {
    service.OnGameTimeTick.Add(this, &GameTimeEventsDispatcher::OnTick);
}

void GameTimeEventsDispatcher::OnClockSet(TimeSpan shift) {
    if (_nextEconomyTime) *_nextEconomyTime += shift;
}

void GameTimeEventsDispatcher::OnTick(TimeSpan gameTime, float /*deltaTime*/) {
    if (_nextEconomyTime && gameTime <= *_nextEconomyTime) return;
    const bool isDue = _nextEconomyTime.has_value();
    // Counted from the present time, not from the old deadline, so a jump of eight hours publishes
    // once. The very first tick only sets the deadline.
    _nextEconomyTime = TimeSpan::FromHours(gameTime.TotalHours() + 1);
    if (isDue) Publish(EventEcoCalculationTime{.GameTime = gameTime});
}

} // namespace Source

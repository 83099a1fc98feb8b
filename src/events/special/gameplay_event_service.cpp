/*
 * Drives a subclass's two event checks. Loading a progress ends what is over, judges whether the
 * player counts as one without stars, and joins the real-second tick; each tick then asks the
 * subclass what is available and advances the wait. The wait runs only after the subclass raises
 * the ticking flag.
 */
#include "events/special/gameplay_event_service.h"

#include "core/time/network_time_helper.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "ui/calendar/date_time_utils.h"
#include "world/clock/game_time_service.h"

namespace Source {

void GameplayEventService::Init() {
    Service::Init();
    _gameTimeService = Get::Service<GameTimeService>();
    _storageService = Get::Service<ProgressStorageService>();
    Subscribe<EventProgressLoaded>([this](const EventProgressLoaded& e) { OnProgressLoaded(e); });
    Subscribe(&GameplayEventService::OnNewProgressCreated);
}

int GameplayEventService::Now() {
    return DateTimeUtils::DateTimeToUnixTime(NetworkTimeHelper::GetLocalTime());
}

List<EventCalendarModel> GameplayEventService::GetCalendarEvents(int /*time*/) { return {}; }

void GameplayEventService::OnProgressLoaded(const EventProgressLoaded& e) {
    CheckIsEventEnded(*e.Progress, true);

    int stars = 0;
    for (const auto& [id, location] : e.Progress->Locations) stars += location->Stars;
    // With a prestige level above 0, a sum of 0 stars brings no wait.
    _isZeroStarsUser = stars == 0 && e.Progress->PrestigeLevel == 0;
    _zeroStarsUserTimer = 0;
    _isZeroStarsUserTimerTicking = false;

    // Progress can be loaded more than once, and a second entry would run UpdateSecond twice a
    // second, so the old one goes first.
    _gameTimeService->OnRealTimeSecond.Remove(this, &GameplayEventService::UpdateSecond);
    _gameTimeService->OnRealTimeSecond.Add(this, &GameplayEventService::UpdateSecond);
}

void GameplayEventService::OnNewProgressCreated(const EventNewProgressCreated& /*e*/) {
    _zeroStarsUserTimer = 0;
    _isZeroStarsUser = true;
    _isZeroStarsUserTimerTicking = false;
}

void GameplayEventService::UpdateSecond() {
    CheckAvailabilityOfEvents(*_storageService->ProgressData(), false);
    // Counted after the check: with a delay of 300, the tick that starts the count sees 0 and the
    // 300th tick after it sees 300.
    if (_isZeroStarsUser && _isZeroStarsUserTimerTicking) _zeroStarsUserTimer += 1;
}

bool GameplayEventService::IsStartDelayPassed() const {
    return !_isZeroStarsUser || _zeroStarsUserTimer >= _zeroStarsUserStartDelay();
}

} // namespace Source

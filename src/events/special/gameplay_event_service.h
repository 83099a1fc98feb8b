// The common rhythm of the live-event systems: once every real second they look which events
// become available, show and time them, and end those whose time is over. A player without any star
// waits a while before the first event starts.
#pragma once

#include "core/services/service.h"
#include "events/calendar/event_calendar_model.h"

namespace Source {

class GameTimeService;
class ProgressStorageService;
struct EventNewProgressCreated;
struct EventProgressLoaded;
struct PlayerProgressData;

class GameplayEventService : public Service {
public:
    void Init() override;

    // The events of this system that the calendar lists.
    virtual List<EventCalendarModel> GetCalendarEvents(int time);

    void UpdateSecond();
    bool IsStartDelayPassed() const;

    bool IsZeroStarsUser() const { return _isZeroStarsUser; }

protected:
    // Seconds that a player without stars waits.
    virtual float _zeroStarsUserStartDelay() const { return 0; }
    virtual void OnProgressLoaded(const EventProgressLoaded& e);
    virtual void CheckAvailabilityOfEvents(PlayerProgressData& progress, bool isLoadGame) = 0;
    virtual void CheckIsEventEnded(PlayerProgressData& progress, bool isLoadGame) = 0;

    // The local Unix seconds of the trusted clock.
    static int Now();

    Handle<GameTimeService> _gameTimeService;
    Handle<ProgressStorageService> _storageService;
    bool _isZeroStarsUser = false;
    float _zeroStarsUserTimer = 0;
    bool _isZeroStarsUserTimerTicking = false;

private:
    void OnNewProgressCreated(const EventNewProgressCreated& e);
};

} // namespace Source

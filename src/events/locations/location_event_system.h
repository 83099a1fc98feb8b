// Runs the event locations of the schedule: once a second it announces those whose period comes
// near, starts them for a player who qualifies, times them, and closes those whose time is over,
// one after the other.
#pragma once

#include "events/special/gameplay_event_service.h"
#include "ui/windows/popup.h"

#include <optional>

namespace CDN {
class ContentManagerService;
}

namespace Source {

class AnalyticsService;
class LocationEventAvailabilityService;
class LocationEventRewardSystem;
class LocationsCacheSystem;
class LocationsSystem;
class OfflineIncomeSystem;
class PopupQueueService;
class ProgressSurfingService;
class TimeLimitedEventsSchedule;
struct EventLocationTravel;
struct LocationModel;

class LocationEventSystem : public GameplayEventService {
public:
    // Seconds that a player without stars waits.
    static constexpr float StartDelaySeconds = 120;

    void Init() override;
    // As the last tick built them; `time` is not needed.
    List<EventCalendarModel> GetCalendarEvents(int time) override;

    // Forgets the runs that wait to be closed, when the save is replaced.
    void ResetLocationEventSystem();
    // Forgets the finished run of that event location that waits to be closed.
    void RemoveExpiredEventLocation(const std::string& eventId);

protected:
    float _zeroStarsUserStartDelay() const override { return StartDelaySeconds; }
    void OnProgressLoaded(const EventProgressLoaded& e) override;
    void CheckAvailabilityOfEvents(PlayerProgressData& progress, bool isLoadGame) override;
    void CheckIsEventEnded(PlayerProgressData& progress, bool isLoadGame) override;

private:
    void CreateLocationEvents(PlayerProgressData& progress);
    void UpdateLocationTimers();
    Routine InstallContent(std::string locationId);
    void UpdateExpiredLocation(bool isLoadGame);
    // Removes the finished run's record and goes on with the next that waits.
    void RemoveLocation(Shared<LocationModel> model);
    void OnLocationTravel(const EventLocationTravel& e);
    bool Qualifies(int requiredStars) const;
    // The seconds that the saved run has left by the device's clock; none when it is not on.
    std::optional<int> DeviceSecondsLeft(const LocationModel& model) const;

    Shared<TimeLimitedEventsSchedule> _timeLimitedEventsSchedule;
    List<Shared<LocationModel>> _expiredLocations;
    List<EventCalendarModel> _calendarEventModels;
    // The finished window whose closing removes the first waiting run.
    Handle<IPopup> _finishPopup;

    Handle<LocationsSystem> _locationsSystem;
    Handle<LocationEventAvailabilityService> _availabilityService;
    Handle<ProgressSurfingService> _progressSurfingService;
    Handle<LocationEventRewardSystem> _locationEventRewardSystem;
    Handle<OfflineIncomeSystem> _offlineIncomeSystem;
    Handle<LocationsCacheSystem> _locationsCacheSystem;
    Handle<AnalyticsService> _analyticsService;
    Handle<CDN::ContentManagerService> _contentManagerService;
    Handle<PopupQueueService> _popupQueueService;
};

} // namespace Source

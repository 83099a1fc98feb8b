// The milestones of the event locations: one view origin per event location, their windows and
// their claims.
#pragma once

#include "core/services/service.h"
#include "ui/model/popup_type.h"
#include "ui/windows/popup.h"

namespace Source {

class EventGoalStateViewOrigin;
class LocationEventGoalStateViewOrigin;

// TODO(events): the origins of the event locations, their HUD panel, their data and their claims.
// Until then no event location has an origin, as for a player who has none running.
class LocationEventRewardSystem : public Service {
public:
    // None when the location has no origin.
    Shared<LocationEventGoalStateViewOrigin> GetViewOrigin(const std::string& locationId) const;
    void UpdateHud() {}
    int GetNumberOfWeek(const std::string& locationId) const;
    bool IsEventRewardAvailable(const std::string& locationId) const;
    int GetStep(const LocationEventGoalStateViewOrigin& origin) const;
    int GetMaxStep(const LocationEventGoalStateViewOrigin& origin) const;
    void CheckUnclaimedRewards(EventGoalStateViewOrigin& origin) const;
    // The window of that type, fetched from the window manager on first use when asked to.
    Handle<IPopup> GetOrCreateEventPopup(PopupType type, bool create);
    Handle<IPopup> GetOrCreateFinishPopup(PopupType type, bool create);

private:
    Map<PopupType, Handle<IPopup>> _eventPopups;
    Map<PopupType, Handle<IPopup>> _finishPopups;
};

// TODO(events): the event locations' schedule: their start, timers, end and calendar entries.
class LocationEventSystem : public Service {
public:
    // Forgets the finished run of that event location that waits to be closed.
    void RemoveExpiredEventLocation(const std::string& /*eventId*/) {}
    // Forgets every run of the event locations, for a save that has just replaced the old one.
    // TODO(events): drop the running and finished event locations once they are kept here.
    void ResetLocationEventSystem() {}
};

} // namespace Source

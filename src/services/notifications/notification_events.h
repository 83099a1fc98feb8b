// The game's local notifications: return reminders after 1, 3, 7 and 14 days, the reminder that the
// offline income is full, the ones that other features time, and those of the event locations.
#pragma once

#include "services/model/notification_records.h"

namespace Source {
class LocationsSystem;
class TimeLimitedEventsSchedule;
struct TimeLimitedLocationSettingData;
} // namespace Source

namespace Corvane::Notifications {

class NotificationManager;

class NotificationEvents : public Object {
public:
    // Every notification is at least this far ahead.
    static constexpr int MinimalMinuteDelay = 30;

    explicit NotificationEvents(NotificationManager& manager);
    // Made and scheduled at once: the stale offline reminder goes, the return reminders and the
    // event reminders are sent, and a change of the stars sends the event reminders again.
    static Shared<NotificationEvents> Create(NotificationManager& manager);

    void CancelNotifications();
    void PushDaysNotifications();
    void PushOfflineRewardNotification();
    void PushPetChestNotification(DateTime time);
    void PushMergeEnergyFull(DateTime time);
    void PushMergeEventStarted(DateTime time);
    void PushMergeEventOver(DateTime time);
    void PushMergeChestOpen(DateTime time);

    void EventLocationPushBehavior();
    void CheckEventPushNotification(DateTime globalStartIntervalDate,
                                    const TimeLimitedLocationSettingData& eventLocation,
                                    NotificationEventType type);
    // `type` is an event location's available id, which chooses its three notifications.
    void PushEventAvailable(NotificationEventType type, DateTime time);
    void PushEventOfflineCup(NotificationEventType type, DateTime time);
    void PushEventOver(NotificationEventType type, DateTime time);

private:
    void Send(NotificationEventType type, const std::string& titleKey, const std::string& textKey,
              DateTime time);
    void SendEvent(NotificationEventType type, int kind, DateTime time);
    const Shared<TimeLimitedEventsSchedule>& Schedule();

    NotificationManager& _manager;
    Handle<LocationsSystem> _locations;
    Shared<TimeLimitedEventsSchedule> _schedule;
};

} // namespace Corvane::Notifications

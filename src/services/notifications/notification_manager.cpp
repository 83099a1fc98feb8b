/*
 * Turns notifications on, settles when each may fire and passes it to the device handler. When the
 * progress has loaded and its save allows push, the handler is made first and then the events
 * object, which schedules reminders. Until then both are empty, so the cancel and push methods do
 * nothing and their requests are not kept for later. `SendNotification` checks the save's flag
 * again on each call.
 */
#include "services/notifications/notification_manager.h"

#include "engine/base/process.h"
#include "engine/platform/application.h"
#include "services/notifications/notification_center_handler.h"
#include "services/notifications/notification_events.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "world/model/events/location_events.h"

namespace Corvane::Notifications {

void NotificationManager::Init() {
    _notificationTitle = Outside<Application>().ProductName;
    _progress = Get::Service<ProgressStorageService>();
    Subscribe<EventProgressLoaded>([this](const auto&) { Initialize(); });
    Subscribe<EventLocationLoaded>([this](const auto&) {
        if (_events) _events->EventLocationPushBehavior();
    });
}

bool NotificationManager::IsEnabled() const {
    const auto& progress = _progress->ProgressData();
    return progress && progress->EnablePush;
}

void NotificationManager::Initialize() {
    if (_initialized) return;
    if (IsEnabled()) InitIOSNotification();
    // Set also when the save has push off, so a later load of the progress changes nothing; from
    // then on it takes a direct call of `InitIOSNotification`.
    _initialized = true;
}

// The device is asked nothing: a notification that it refuses is simply not shown.
Routine NotificationManager::CallPermission() { co_await NextFrame(); }

// `NotificationEvents::Create` schedules at once and `SendNotification` drops whatever comes
// without the flag or the handler, so both must be set before it runs.
void NotificationManager::InitIOSNotification() {
    StartCoroutine(CallPermission());
    _progress->ProgressData()->EnablePush = true;
    _progress->SaveProgress(false, false, "");
    _handler = Make<NotificationCenterHandler>();
    _events = NotificationEvents::Create(*this);
}

void NotificationManager::SendNotification(NotificationData data, int minimalMinuteDelay) {
    if (!IsEnabled() || !_handler) return;
    _handler->CancelNotification(data.Id);
    data.Time = GetAvailableNotificationTime(data.Time, minimalMinuteDelay);
    if (!data.Title) data.Title = _notificationTitle;
    _handler->SendNotification(data);
}

// The delay is applied first, since it can push the time out of the allowed hours. With 30 minutes
// required at 09:50, a request for 10:00 is 10 minutes ahead and moves by 20 to 10:20. Minutes
// survive the hour shift: 07:45 becomes 10:45, and 23:15 gains 11 hours to become 10:15 the next
// day. The whole hour of 22 still counts as allowed.
DateTime NotificationManager::GetAvailableNotificationTime(DateTime notificationTime,
                                                           int additionalMinute) {
    const double minutesAhead = (notificationTime - DateTime::Now()).TotalMinutes();
    if (minutesAhead < additionalMinute)
        notificationTime = notificationTime.AddMinutes(additionalMinute - minutesAhead);
    const int hour = notificationTime.Hour();
    if (hour < MinNotificationHour) return notificationTime.AddHours(MinNotificationHour - hour);
    // To the first allowed hour of the next day.
    if (hour > MaxNotificationHour) return notificationTime.AddHours(hour - 12);
    return notificationTime;
}

void NotificationManager::CancelNotification(int notificationId) {
    if (_handler) _handler->CancelNotification(notificationId);
}

void NotificationManager::PushPetChestNotification(DateTime nextDate) {
    if (_events) _events->PushPetChestNotification(nextDate);
}

void NotificationManager::PushMergeEnergyFull(DateTime nextDate) {
    if (_events) _events->PushMergeEnergyFull(nextDate);
}

void NotificationManager::PushMergeEventStarted(DateTime nextDate) {
    if (_events) _events->PushMergeEventStarted(nextDate);
}

void NotificationManager::PushMergeEventOver(DateTime nextDate) {
    if (_events) _events->PushMergeEventOver(nextDate);
}

void NotificationManager::PushMergeChestOpen(DateTime nextDate) {
    if (_events) _events->PushMergeChestOpen(nextDate);
}

void NotificationManager::OnApplicationFocus(bool isFocused) {
    if (!_handler) return;
    _handler->DelayedCheck();
    // The offline reminder is scheduled on leaving the game, and only once the progress is ready.
    if (!isFocused && _progress->IsProgressInited() && _events)
        _events->PushOfflineRewardNotification();
}

} // namespace Corvane::Notifications

// Decides whether the game may notify, moves every notification into the day's allowed hours, and
// hands it to the device. The schedule of what is sent lives in `NotificationEvents`.
#pragma once

#include "core/services/service.h"
#include "services/model/notification_records.h"

namespace Source {
class ProgressStorageService;
}

namespace Corvane::Notifications {

class NotificationCenterHandler;
class NotificationEvents;

class NotificationManager : public Service {
public:
    static constexpr int MinNotificationHour = 10;
    static constexpr int MaxNotificationHour = 22;

    void Init() override;
    void OnApplicationFocus(bool isFocused) override;

    // Once a run; enables notifications when the save allows them.
    void Initialize();
    // Allows notifications from now on, and schedules them.
    void InitIOSNotification();

    // Replaces the pending one of the same id. Dropped while notifications are off.
    void SendNotification(NotificationData data, int minimalMinuteDelay);
    // At least `additionalMinute` minutes ahead, and within the hours of the day that may notify.
    static DateTime GetAvailableNotificationTime(DateTime notificationTime, int additionalMinute);
    void CancelNotification(int notificationId);
    void CancelNotification(NotificationEventType type) {
        CancelNotification(static_cast<int>(type));
    }

    void PushPetChestNotification(DateTime nextDate);
    void PushMergeEnergyFull(DateTime nextDate);
    void PushMergeEventStarted(DateTime nextDate);
    void PushMergeEventOver(DateTime nextDate);
    void PushMergeChestOpen(DateTime nextDate);

    // Empty until notifications are enabled.
    const Shared<NotificationCenterHandler>& Handler() const { return _handler; }
    const Shared<NotificationEvents>& Events() const { return _events; }

private:
    Routine CallPermission();
    bool IsEnabled() const;

    std::string _notificationTitle;
    Handle<ProgressStorageService> _progress;
    Shared<NotificationCenterHandler> _handler;
    Shared<NotificationEvents> _events;
    bool _initialized = false;
};

} // namespace Corvane::Notifications

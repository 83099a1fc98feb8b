// Owns the device's side of notifications, and drops any that arrives while the game is in front.
#pragma once

#include "services/model/notification_records.h"

namespace Corvane::Notifications {

class INotificationWrapper;

class NotificationCenterHandler : public Object {
public:
    static constexpr float SecondsBeforeCheck = 0.6f;

    // Registers the channel and refreshes the records of what was sent before.
    NotificationCenterHandler();

    void SendNotification(const NotificationData& data);
    void CancelNotification(int id);
    void CheckStatusAll();
    void GetLastStatus();
    // Refreshes the records a little later, when the device has caught up.
    void DelayedCheck();
    void OnFocusEvent() { DelayedCheck(); }

    INotificationWrapper& Wrapper() { return *_wrapper; }

private:
    void OnNotificationReceived(const NotificationSave& notification);

    Shared<INotificationWrapper> _wrapper;
};

} // namespace Corvane::Notifications

// Schedules and cancels notifications on the device, and keeps its own list of what it scheduled
// in the preferences, so that a later run can tell which were delivered or opened.
#pragma once

#include "engine/platform/notifications.h"
#include "services/model/notification_records.h"

namespace Corvane::Notifications {

class INotificationWrapper : public Object {
public:
    virtual ~INotificationWrapper() = default;

    virtual void Initialize() = 0;
    virtual void SendNotification(const NotificationData& data) = 0;
    // A record with the id -1 when nothing was ever sent; empty when its record is gone.
    virtual std::optional<NotificationSave> GetLastStatus() = 0;
    virtual bool CheckClick(int id, bool hasClick) = 0;
    virtual void CheckStatusAll() = 0;
    virtual List<NotificationSave>& NotificationSaves() = 0;
    virtual void SetNotificationSaves(List<NotificationSave> saves) = 0;
    virtual void CancelNotification(int id) = 0;
    virtual bool HasClickOnMassage() = 0;

    Signal<NotificationSave> ReceivedCallback;
};

class BaseMobileNotificationWrapper : public INotificationWrapper {
public:
    static constexpr auto NotificationSavesKey = "NotificationSavesDatas";
    static constexpr auto NotificationID = "NotificationID";

    void CheckStatusAll() override;
    List<NotificationSave>& NotificationSaves() override;
    void SetNotificationSaves(List<NotificationSave> saves) override;
    // Leaves a record whose time has passed without a delivery being seen.
    void CancelNotification(int notificationId) override;

    virtual std::optional<NotificationSave> GetStatus(int id) = 0;
    virtual void RemoveFromSystem(const List<int>& ids) = 0;

    void RewriteData();
    void RemoveFromData(const List<int>& ids);
    // -1 for none.
    static int LastNotificationId();
    static void SetLastNotificationId(int id);
    void Callback(const std::optional<NotificationSave>& save);

protected:
    std::string _channelId;
    std::string _categoryName;
    std::optional<List<NotificationSave>> _notificationSaves;
};

class AndroidNotificationWrapper final : public BaseMobileNotificationWrapper {
public:
    static constexpr auto IconName = "notify_icon_large";
    static constexpr auto IconSmall = "notify_icon_small";

    // The last part of the application's identifier.
    static std::string ChannelId();

    void Initialize() override;
    void SendNotification(const NotificationData& data) override;
    std::optional<NotificationSave> GetLastStatus() override;
    bool CheckClick(int id, bool hasClick) override;
    // Only for an opening that no check has seen yet, so that the reminder scheduled with its id
    // since then stays.
    bool HasClickOnMassage() override;
    std::optional<NotificationSave> GetStatus(int id) override;
    void RemoveFromSystem(const List<int>& ids) override;

private:
    void OnNotificationReceived(const LocalNotification& received);

    std::optional<LocalNotification> _intent;
    // The device goes on reporting the notification that opened the game; it is handled once.
    std::optional<LocalNotification> _handledOpening;
};

} // namespace Corvane::Notifications

// Local notifications, which the device shows at a set time on a registered channel.
#pragma once

#include "engine/base/signal.h"
#include "engine/base/time.h"

#include <optional>
#include <string>

namespace Engine {

enum class NotificationImportance { None, Low, Default, High };
enum class NotificationStatus { Unknown, Scheduled, Delivered };

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    NotificationImportance Importance = NotificationImportance::Default;
    bool CanBypassDoNotDisturb = false;
    bool CanShowBadge = true;
    bool EnableLights = false;
    bool EnableVibration = true;
    bool ShowsOnLockScreen = true;
};

struct LocalNotification {
    int Id = 0;
    std::string ChannelId;
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::string LargeIcon;
    // Local time, unless its kind is UTC.
    DateTime FireTime;
    bool ShouldAutoCancel = false;
    std::string IntentData;
};

class INotifications {
public:
    virtual ~INotifications() = default;

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual std::optional<NotificationChannel> FindChannel(const std::string& id) const = 0;
    // Replaces the notification with the same id.
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual NotificationStatus StatusOf(int id) const = 0;
    // Whether it is pending or shown.
    virtual void Cancel(int id) = 0;
    // The notification from which the application was last opened.
    virtual std::optional<LocalNotification> OpeningNotification() const = 0;

    // One fell due while the game was running.
    Signal<LocalNotification> Received;
};

} // namespace Engine

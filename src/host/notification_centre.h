// Stands in for the device's notification centre. It delivers what falls due while the game runs,
// shows nothing, and forgets all at quit.
#pragma once

#include "engine/base/map.h"
#include "engine/platform/notifications.h"

namespace Host {

using namespace Engine;

class NotificationCentre final : public INotifications {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    std::optional<NotificationChannel> FindChannel(const std::string& id) const override;
    void Schedule(const LocalNotification& notification) override;
    NotificationStatus StatusOf(int id) const override;
    void Cancel(int id) override;
    std::optional<LocalNotification> OpeningNotification() const override { return Opening; }

    void DeliverDue();

    Map<int, LocalNotification> Pending;
    std::optional<LocalNotification> Opening;

private:
    Map<std::string, NotificationChannel> _channels;
    Set<int> _delivered;
};

} // namespace Host

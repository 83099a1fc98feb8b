// Stands in for the device's notification centre. It delivers what falls due while the game runs
// and shows nothing; what is pending is listed in a file of the host's, one line a notification
// (id, fire time, title and text, between tabs), and forgotten at quit.
#pragma once

#include "engine/base/map.h"
#include "engine/platform/notifications.h"

namespace Host {

using namespace Engine;

class NotificationCentre final : public INotifications {
public:
    // Without a path, nothing is listed.
    explicit NotificationCentre(std::string listPath = {}) : _listPath(std::move(listPath)) {}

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
    void WriteList() const;

    std::string _listPath;
    Map<std::string, NotificationChannel> _channels;
    Set<int> _delivered;
};

} // namespace Host

/*
 * Tracks local notifications by id: Schedule makes one pending, DeliverDue moves it to the
 * delivered ones when its time has come and hands it to the listener, and Cancel forgets it in
 * either state. These methods keep an id in at most one of the two, and write the list file again
 * whenever the pending ones change.
 */
#include "host/notification_centre.h"

#include "engine/base/log.h"
#include "engine/platform/files.h"

#include <filesystem>

namespace Host {

void NotificationCentre::RegisterChannel(const NotificationChannel& channel) {
    _channels.Set(channel.Id, channel);
}

std::optional<NotificationChannel> NotificationCentre::FindChannel(const std::string& id) const {
    const NotificationChannel* channel = _channels.Find(id);
    return channel ? std::optional(*channel) : std::nullopt;
}

void NotificationCentre::Schedule(const LocalNotification& notification) {
    Pending.Remove(notification.Id);
    _delivered.Remove(notification.Id);
    Pending.Add(notification.Id, notification);
    WriteList();
}

NotificationStatus NotificationCentre::StatusOf(int id) const {
    if (Pending.Contains(id)) return NotificationStatus::Scheduled;
    return _delivered.Contains(id) ? NotificationStatus::Delivered : NotificationStatus::Unknown;
}

void NotificationCentre::Cancel(int id) {
    const bool wasPending = Pending.Remove(id);
    _delivered.Remove(id);
    // The file lists only pending notifications, so forgetting a delivered one leaves it as it is.
    if (wasPending) WriteList();
}

void NotificationCentre::WriteList() const {
    if (_listPath.empty()) return;
    std::string list;
    for (const LocalNotification& each : Pending.Values()) {
        list += std::to_string(each.Id) + "\t" + each.FireTime.ToIso8601() + "\t" + each.Title +
                "\t" + each.Text + "\n";
    }
    Guarded([&] {
        // Nothing reads the list back, so a folder in its place (which no write replaces) only
        // goes aside; anything else there is written over.
        std::error_code unknown;
        // symlink_status does not follow links, so a link to a folder is not set aside here. With
        // the error code, a missing file does not throw.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(_listPath, unknown)))
            Log::Warning(Format("{0} is a folder; it is set aside as {1}", _listPath,
                                Files::SetAside(_listPath)));
        Files::Write(_listPath, list);
    });
}

void NotificationCentre::DeliverDue() {
    const DateTime now = DateTime::UtcNow();
    // By id, because a listener may cancel or replace the ones that follow.
    for (const int id : Pending.Keys()) {
        const LocalNotification* pending = Pending.Find(id);
        if (!pending || pending->FireTime.ToUniversalTime() > now) continue;
        const LocalNotification due = *pending;
        // Moved before the listener is called, so that it sees the status Delivered and can
        // schedule the same id again without losing it. The copy above outlives the removed entry.
        Pending.Remove(id);
        _delivered.Add(id);
        WriteList();
        Guarded([&] { Received(due); });
    }
}

} // namespace Host

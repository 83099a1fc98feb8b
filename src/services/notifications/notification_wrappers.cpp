/*
 * Keeps a saved list of the notifications handed to the device and compares it with what the
 * device reports. Sending schedules a notification and adds a record; status checks mark records
 * as delivered, and a click or a cancel removes them. The list is read from the preferences on
 * first use, then held in memory and written back whole after each change made here. A click is
 * found in two steps that share `_intent`: `HasClickOnMassage` fills it and `CheckClick` matches
 * it against an id.
 */
#include "services/notifications/notification_wrappers.h"

#include "engine/base/process.h"
#include "engine/data/codec.h"
#include "engine/platform/application.h"
#include "engine/platform/notifications.h"
#include "engine/platform/preferences.h"

namespace Corvane::Notifications {

namespace {

IPreferences& Preferences() { return Outside<IPreferences>(); }
INotifications& Device() { return Outside<INotifications>(); }

} // namespace

// The empty list is put in place before anything is read, so a missing or unreadable text leaves a
// usable list and is not read again. Callers get a reference to the list itself and must call
// `RewriteData` after changing it.
List<NotificationSave>& BaseMobileNotificationWrapper::NotificationSaves() {
    if (_notificationSaves) return *_notificationSaves;
    _notificationSaves.emplace();
    const std::string text = Preferences().GetString(NotificationSavesKey);
    if (text.empty()) return *_notificationSaves;
    try {
        *_notificationSaves = FromJsonText<List<NotificationSave>>(text);
    } catch (const std::exception& failure) {
        // Nothing can be told of the notifications in a list that cannot be read: start a new one.
        Log::Warning(std::string("The list of notifications cannot be read: ") + failure.what());
    }
    return *_notificationSaves;
}

void BaseMobileNotificationWrapper::SetNotificationSaves(List<NotificationSave> saves) {
    _notificationSaves = std::move(saves);
    RewriteData();
}

void BaseMobileNotificationWrapper::RewriteData() {
    Preferences().SetString(NotificationSavesKey, ToJsonText(NotificationSaves()));
}

// One record goes for each entry of `ids`, the first that matches; an id without a record is
// passed over.
void BaseMobileNotificationWrapper::RemoveFromData(const List<int>& ids) {
    List<NotificationSave>& saves = NotificationSaves();
    for (const int id : ids) {
        const int index =
            saves.FindIndex([id](const NotificationSave& save) { return save.Id == id; });
        if (index >= 0) saves.RemoveAt(index);
    }
    RewriteData();
}

int BaseMobileNotificationWrapper::LastNotificationId() {
    return Preferences().GetInt(NotificationID, -1);
}

void BaseMobileNotificationWrapper::SetLastNotificationId(int id) {
    Preferences().SetInt(NotificationID, id);
}

// `notificationId` is matched with `InternalId`, while the device and the list are cleared by the
// record's own `Id`. For a fire time of 12:00, a cancel at 11:00 takes the record because it is
// pending, and one at 13:00 takes it if the delivery was noted at 12:00 or later. The ids are
// gathered first because removing records inside the loop would change the list being walked.
void BaseMobileNotificationWrapper::CancelNotification(int notificationId) {
    const DateTime now = DateTime::Now();
    List<int> ids;
    for (const NotificationSave& save : NotificationSaves()) {
        if (save.InternalId != notificationId) continue;
        if (save.FireTime > now || save.DeliveryTime >= save.FireTime) ids.Add(save.Id);
    }
    RemoveFromSystem(ids);
    RemoveFromData(ids);
}

// The list can shrink on the way, when a record turns out to be the one that opened the game.
void BaseMobileNotificationWrapper::CheckStatusAll() {
    // Asked once, before the loop: a second call would find the same opening already handled and
    // empty `_intent`. For the same reason `CheckClick` is told `true` below, which keeps it from
    // asking again.
    const bool hasClick = HasClickOnMassage();
    for (int i = 0; i < NotificationSaves().Count(); ++i) {
        // A copy, since `GetStatus` replaces the entry and `CheckClick` may remove it.
        const NotificationSave save = NotificationSaves()[i];
        GetStatus(save.Id);
        if (hasClick && !save.IsClicked) CheckClick(save.Id, true);
    }
}

void BaseMobileNotificationWrapper::Callback(const std::optional<NotificationSave>& save) {
    if (save) ReceivedCallback(*save);
}

// For example, "com.studio.game" gives "game"; an identifier without a dot is used whole.
std::string AndroidNotificationWrapper::ChannelId() {
    const std::string& identifier = Outside<Application>().Identifier;
    const std::size_t dot = identifier.rfind('.');
    return dot == std::string::npos ? identifier : identifier.substr(dot + 1);
}

void AndroidNotificationWrapper::Initialize() {
    const std::string& name = Outside<Application>().ProductName;
    _channelId = ChannelId();
    _categoryName = name + "Channel";
    // A channel that the device already has is registered again as it was found; the high
    // importance applies only to a new one.
    std::optional<NotificationChannel> channel = Device().FindChannel(_channelId);
    if (!channel || channel->Id != _channelId) {
        channel = NotificationChannel{.Id = _channelId,
                                      .Name = _categoryName,
                                      .Description = name + " Notification",
                                      .Importance = NotificationImportance::High};
    }
    Device().RegisterChannel(*channel);
    Device().Received.Add(this, &AndroidNotificationWrapper::OnNotificationReceived);
}

void AndroidNotificationWrapper::SendNotification(const NotificationData& data) {
    const LocalNotification notification{.Id = data.Id,
                                         .ChannelId = _channelId,
                                         .Title = data.Title.value_or(""),
                                         .Text = data.Text,
                                         .SmallIcon = IconSmall,
                                         .LargeIcon = IconName,
                                         .FireTime = data.Time,
                                         .ShouldAutoCancel = true,
                                         .IntentData = std::to_string(data.Id)};
    // Must come before the record is added, which reads its `Id` back through
    // `LastNotificationId`.
    SetLastNotificationId(data.Id);
    Device().Schedule(notification);
    NotificationSaves().Add(
        NotificationSave{.Id = LastNotificationId(), .InternalId = data.Id, .FireTime = data.Time});
    RewriteData();
}

// Updates the first record with this id and saves the list, or returns empty when there is none.
// `DeliveryTime` is the moment of the latest check that found it delivered, not the moment the
// device showed it; `CancelNotification` compares it with the fire time.
std::optional<NotificationSave> AndroidNotificationWrapper::GetStatus(int id) {
    List<NotificationSave>& saves = NotificationSaves();
    const int index = saves.FindIndex([id](const NotificationSave& save) { return save.Id == id; });
    if (index < 0) return std::nullopt;
    NotificationSave save = saves[index];
    if (save.Delivered) {
        save.DeliveryTime = DateTime::Now();
    } else {
        save.Delivered = Device().StatusOf(id) == NotificationStatus::Delivered;
        if (save.Delivered) save.DeliveryTime = DateTime::Now();
    }
    saves[index] = save;
    RewriteData();
    return save;
}

std::optional<NotificationSave> AndroidNotificationWrapper::GetLastStatus() {
    const int last = LastNotificationId();
    if (last != -1) return GetStatus(last);
    return NotificationSave{.Id = -1};
}

// The id alone does not identify an opening, because ids are used again: id 5 set for 12:00 and id
// 5 set for 18:00 are two openings, told apart by the fire time. The first call for an opening
// stores it in `_intent` and returns true; the next one for the same opening empties `_intent` and
// returns false.
bool AndroidNotificationWrapper::HasClickOnMassage() {
    const std::optional<LocalNotification> opening = Device().OpeningNotification();
    const auto isHandled = [&] {
        return _handledOpening && opening->Id == _handledOpening->Id &&
               opening->FireTime == _handledOpening->FireTime &&
               opening->IntentData == _handledOpening->IntentData;
    };
    if (!opening || isHandled()) {
        _intent.reset();
        return false;
    }
    _intent = opening;
    _handledOpening = opening;
    return true;
}

// Pass `true` only after `HasClickOnMassage` has been called for this check, as `_intent` is then
// taken as it stands. A match removes the notification from both the device and the list.
bool AndroidNotificationWrapper::CheckClick(int id, bool hasClick) {
    if (!hasClick) HasClickOnMassage();
    if (!_intent || _intent->Id != id) return false;
    Device().Cancel(id);
    RemoveFromData({id});
    return true;
}

void AndroidNotificationWrapper::RemoveFromSystem(const List<int>& ids) {
    for (const int id : ids) Device().Cancel(id);
}

void AndroidNotificationWrapper::OnNotificationReceived(const LocalNotification& received) {
    const std::optional<NotificationSave> status = GetStatus(received.Id);
    if (status && status->Delivered) CheckClick(received.Id, false);
    // Looked up again because `CheckClick` may just have removed the record; listeners then hear
    // nothing of the notification that opened the game.
    const NotificationSave* save = NotificationSaves().Find(
        [&](const NotificationSave& each) { return each.Id == received.Id; });
    if (!save || ReceivedCallback.IsEmpty()) return;
    // A copy: the listener may cancel it, which drops it from the list.
    const NotificationSave copy = *save;
    ReceivedCallback(copy);
}

} // namespace Corvane::Notifications

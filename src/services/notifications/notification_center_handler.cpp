/*
 * Passes the game's notification requests to the Android wrapper and reacts to what the wrapper
 * reports back. The constructor initializes the wrapper, then listens for arrivals, then refreshes
 * the old records. A return of focus leads to a delayed refresh of the same records.
 */
#include "services/notifications/notification_center_handler.h"

#include "core/scene/coroutine_helper.h"
#include "core/text/string_utils.h"
#include "engine/scene/frame_loop.h"
#include "services/notifications/notification_wrappers.h"

namespace Corvane::Notifications {

NotificationCenterHandler::NotificationCenterHandler()
    : _wrapper(Make<AndroidNotificationWrapper>()) {
    _wrapper->Initialize();
    _wrapper->ReceivedCallback.Add(this, &NotificationCenterHandler::OnNotificationReceived);
    _wrapper->CheckStatusAll();
}

void NotificationCenterHandler::SendNotification(const NotificationData& data) {
    const std::string line =
        Format("SendNotification: {0} {1} {2} {3}", data.Id, data.Title.value_or(""), data.Text,
               data.Time.ToString("MM/dd/yyyy HH:mm:ss"));
    Log::Info(Utils::StringUtils::AddColorTag(line, "FF00FF"));
    _wrapper->SendNotification(data);
}

void NotificationCenterHandler::CancelNotification(int id) { _wrapper->CancelNotification(id); }

void NotificationCenterHandler::CheckStatusAll() { _wrapper->CheckStatusAll(); }

void NotificationCenterHandler::GetLastStatus() { _wrapper->GetLastStatus(); }

void NotificationCenterHandler::DelayedCheck() {
    // The handle is a parameter and not a capture: parameters are copied into the coroutine's
    // frame, while the lambda's captures would be gone after the first suspension.
    CoroutineHelper::Coroutine(this, [](Handle<NotificationCenterHandler> self) -> Routine {
        co_await RealSeconds(SecondsBeforeCheck);
        // The handler may have been destroyed during the wait.
        if (!self) co_return;
        self->CheckStatusAll();
        self->GetLastStatus();
    }(this));
}

void NotificationCenterHandler::OnNotificationReceived(const NotificationSave& notification) {
    if (FrameLoop::Current().IsFocused()) CancelNotification(notification.Id);
}

} // namespace Corvane::Notifications

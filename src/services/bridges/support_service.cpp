/*
 * Links the game to the help desk: installs it, opens its screens, logs the player in and keeps
 * the badge for unread support messages up to date. The count is requested at intervals and after
 * each ended session, and the answer comes back through the listener as an event. That event is
 * moved to the main thread before it touches the badge.
 */
#include "services/bridges/support_service.h"

#include "engine/async/threads.h"
#include "engine/async/waits.h"
#include "engine/platform/deployment_settings.h"
#include "engine/platform/kits/help_desk.h"
#include "online/api_service.h"
#include "ui/badges/ui_notification_service.h"

namespace Source {
namespace {

constexpr float UnreadCountPeriod = 15;

KitOptions HelpScreenOptions() { return {{"fullPrivacy", "yes"}}; }

// The help desk calls on threads of its own.
class SupportEventsListener final : public IHelpDeskListener {
public:
    void HandleEvent(const std::string& name, const KitOptions& data) override {
        // Name and data are copied into the task, since it may run after this call has returned.
        _mainThread.Post([name, data] { Apply(name, data); });
    }
    void AuthenticationFailed(const std::string& reason) override {
        Log::Info("Help desk authentication failed: " + reason);
    }

private:
    static void Apply(const std::string& name, const KitOptions& data) {
        if (name == SessionEndedEvent) Outside<IHelpDesk>().RequestUnreadMessageCount(true);
        // An event without a count leaves the badge as it is, while a count that is no number is
        // read as 0 and clears it.
        if (name != UnreadCountEvent || !data.Contains("count")) return;
        const bool hasUnread = ParseInt(data.At("count")).value_or(0) > 0;
        UINotificationService::SetNotificationStatus(UINotificationType::NewSupportMessage,
                                                     hasUnread);
    }

    // Taken when the listener is built, so it must be created on the main thread, as Start does.
    MainThread _mainThread = MainThread::Current();
};

} // namespace

void SupportService::Awake() {
    SingletonBehaviour::Awake();
    // A second copy of this object stops here, so the help desk is installed only by the instance
    // in use.
    if (Instance() != this) return;
    const DeploymentSettings& settings = Outside<DeploymentSettings>();
    Outside<IHelpDesk>().Install(settings.HelpDeskAppId, settings.HelpDeskDomain, {});
}

void SupportService::Start() {
    Outside<IHelpDesk>().SetListener(std::make_shared<SupportEventsListener>());
    StartRoutine(PollUnreadCount());
}

// Asks at once and then every 15 seconds. It has no end of its own and runs as long as the routine
// is kept alive.
Routine SupportService::PollUnreadCount() {
    while (true) {
        RequestCount();
        co_await Seconds(UnreadCountPeriod);
    }
}

void SupportService::RequestCount() { Outside<IHelpDesk>().RequestUnreadMessageCount(true); }

// The instance is checked first, so this may be called before the object exists.
bool SupportService::IsAvailable() { return Instance() && Outside<IHelpDesk>().IsAvailable(); }

void SupportService::ShowConversation() {
    Outside<IHelpDesk>().ShowConversation(HelpScreenOptions());
}

void SupportService::ShowFAQ() { Outside<IHelpDesk>().ShowFaq(HelpScreenOptions()); }

// The backend login identifies the player when there is one; otherwise the id from the progress
// does. The prefix shows which kind it is: "Login: abc" or "User: 42".
void SupportService::OnProgressLoaded(const std::string& progressUserId) {
    const std::string login = Get::Service<BackendApi::ApiService>()->Login();
    Outside<IHelpDesk>().LogIn(
        {{"userId", IsBlank(login) ? "User: " + progressUserId : "Login: " + login}});
}

} // namespace Source

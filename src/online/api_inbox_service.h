// Reads the player's mailbox on the backend once per run, after the login, and acts on one kind of
// mail: the moderation notice that the player was found cheating, which is marked read and shown
// in a window that only closes. The game keeps no mailbox of its own.
#pragma once

#include "backend_client/clients/inbox_client.h"
#include "core/services/service.h"
#include "ui/model/confirm_window_args.h"

namespace BackendApi {

namespace Events {
struct EventApiSdkInitialized;
}

class ApiInboxService : public Source::Service {
public:
    // Between looks for a login.
    static constexpr float LoginPollSeconds = 10;
    // The moderation notices that one run marks read and shows.
    static constexpr int MostNoticesARun = 3;

    void Init() override;

    // Waits for the login, then reads the mailbox once.
    Task<> RetrieveMailsAsync();
    Task<> RetrieveMails();
    Task<> CheckCheaterDetectedPopupAsync(List<ApiClientSdk::Mail> mails);
    Task<> ReadMailAsync(std::int64_t mailId);
    // On the main thread, whichever thread calls.
    void ShowCheaterDetectedPopup();
    static ConfirmWindowArgs CheaterDetectedWindowArgs();

private:
    void OnApiSdkInitialized(const Events::EventApiSdkInitialized& e);
    void Initialize();
    bool IsReady() const { return _isEnabled && _isAuthorized; }

    Shared<ApiClientSdk::IInboxApiClient> _inboxClient;
    bool _isEnabled = false;
    bool _isAuthorized = false;
};

} // namespace BackendApi

namespace Source {
using BackendApi::ApiInboxService;
}

/*
 * Fetches the mailbox once the backend client exists and a login holds, and turns moderation
 * notices into windows. Control starts from the SDK event, whose handler creates the client,
 * follows the authorization events and starts a coroutine that polls IsReady. Two flags make up
 * that readiness, and each method that sends a request checks them first. Windows are posted to
 * the UI context, so the mail loop does not wait for the player.
 */
#include "online/api_inbox_service.h"

#include "backend_client/constants/client_constants.h"
#include "engine/async/threads.h"
#include "engine/async/waits.h"
#include "online/online_events.h"
#include "online/settings/backend_adapters.h"
#include "ui/localization/lang.h"
#include "ui/windows/popup_manager.h"

namespace BackendApi {
namespace {

// The moderation notice is told apart by its English subject.
constexpr const char* SubjectLanguage = "EN";

} // namespace

void ApiInboxService::Init() {
    Service::Init();
    Subscribe(&ApiInboxService::OnApiSdkInitialized);
}

void ApiInboxService::OnApiSdkInitialized(const Events::EventApiSdkInitialized& e) {
    _inboxClient = ApiClientSdk::ClientServices::Inbox::Create(e.ApiCredential);
    // Set after the client is created: IsReady looks at the flags alone, so a true result must
    // imply a usable _inboxClient.
    _isEnabled = true;
    Initialize();
}

void ApiInboxService::Initialize() {
    Subscribe<Events::EventUserAuthorized>([this](const auto&) { _isAuthorized = true; });
    Subscribe<Events::EventUserAuthorizationFailed>([this](const auto&) { _isAuthorized = false; });
    Run(this, RetrieveMailsAsync());
}

Task<> ApiInboxService::RetrieveMailsAsync() {
    while (!IsReady()) co_await RealSeconds(LoginPollSeconds);
    co_await RetrieveMails();
}

Task<> ApiInboxService::RetrieveMails() {
    if (!IsReady()) co_return;
    // The zero time asks for every mail.
    const auto result = co_await _inboxClient->GetNewMails(DateTime());
    // A failed fetch is logged and ends the reading; nothing here tries again.
    if (result.IsFailure()) co_return ApiErrorExtensions::LogApiError(result.Error());
    if (!result.IsSuccess()) ApiClientSdk::ThrowOutOfRange("result");
    co_await CheckCheaterDetectedPopupAsync(result.Value());
}

Task<> ApiInboxService::CheckCheaterDetectedPopupAsync(List<ApiClientSdk::Mail> mails) {
    int notices = 0;
    for (const ApiClientSdk::Mail& mail : mails) {
        const auto* subject = mail.Subject ? mail.Subject->Find([](const auto& entry) {
            return entry.LanguageKey == SubjectLanguage;
        })
                                           : nullptr;
        // A mail without subjects, without an English one or with an empty entry is passed over
        // and stays unread.
        if (!subject || !subject->Value) continue;
        if (*subject->Value != ApiClientSdk::Constants::MailboxNotifications::CheaterDetected)
            continue;
        // One notice says it all: a mailbox full of them costs no more requests or windows than a
        // few, and the rest stay unread for a later start.
        if (++notices > MostNoticesARun) {
            Log::Warning("More moderation notices wait in the mailbox; they are left for later");
            break;
        }
        // A logged failure or a lost login returns normally from here, so the window still
        // appears.
        co_await ReadMailAsync(mail.Id);
        ShowCheaterDetectedPopup();
    }
}

Task<> ApiInboxService::ReadMailAsync(std::int64_t mailId) {
    // The login may have failed while an earlier mail was awaited.
    if (!IsReady()) co_return;
    const auto result = co_await _inboxClient->SetMailRead(mailId);
    if (result.IsFailure())
        ApiErrorExtensions::LogApiError(result.Error());
    else if (!result.IsSuccess())
        ApiClientSdk::ThrowOutOfRange("result");
}

void ApiInboxService::ShowCheaterDetectedPopup() {
    // The lambda captures nothing, so it does not depend on this service still existing when it
    // runs.
    Get::UiContext().Post([] {
        PopupManager::Instance()->ShowPopup(PopupType::ConfirmWindow, CheaterDetectedWindowArgs());
    });
}

ConfirmWindowArgs ApiInboxService::CheaterDetectedWindowArgs() {
    return {.Title = Lang::Get("CheaterDetected.Title", ESheet::Interface),
            .Description = Lang::Get("CheaterDetected.Description", ESheet::Interface),
            .YesButtonText = Lang::Get("OfflineIncomeWindow.AcceptButton", ESheet::Interface),
            .ConfirmAction = [] {},
            .CanCanceled = false,
            .IsForceTop = true,
            .CatType = CatType::SadCat};
}

} // namespace BackendApi

/*
 * Brings up the backend client and hands it to the rest of the game through one event. Init makes
 * the shared settings and credentials and posts the rest to the UI context, where the player's age
 * is checked before the client is created and announced. Without a backend, Init stops early and
 * the pointers stay null, so the getters answer with empty text and deletion does nothing to
 * credentials. Deletion needs a fixed order: the coins ledger acts while the login is still known,
 * and only then are the credentials cleared.
 */
#include "online/api_service.h"

#include "backend_client/auth/api_credential_service.h"
#include "core/text/string_utils.h"
#include "engine/platform/application.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/online_events.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/backend_api_settings.h"
#include "online/settings/user_credentials.h"
#include "state/progress/progress_storage_service.h"

namespace BackendApi {
namespace {

// One full day, 24 * 60 * 60, in the same unit as UnixNow.
constexpr std::int64_t SecondsBeforeFullyEnabled = 86'400;
const Color EnvironmentTagColor{0, 1, 0, 1};

// Whole seconds in UTC; the fraction is dropped, so 1.9 seconds after the epoch gives 1.
std::int64_t UnixNow() {
    return (DateTime::UtcNow() - DateTime::UnixEpoch()).Ticks / TimeSpan::TicksPerSecond;
}

} // namespace

void ApiService::Init() {
    Service::Init();
    if (!BackendApiSettings::HasBackend()) return;
    _internetReachabilityProvider = Make<BackendApi::InternetReachabilityProvider>();
    _settings = Make<BackendApiSettings>();
    _userCredentials = Make<UserCredentials>();
    // The client belongs to the main thread, so it starts in the posted work that follows the
    // start-up; by then every online service has subscribed to its announcement.
    Get::UiContext().Post([self = Handle<ApiService>(this)] {
        // This runs after Init has returned, so the handle is checked before the service is used.
        if (self) self->Initialize();
    });
}

void ApiService::Update(float /*deltaTime*/, float /*totalTime*/) {
    // Without a backend no provider was made, yet updates still arrive.
    if (_internetReachabilityProvider)
        _internetReachabilityProvider->SetStatus(Outside<Application>().IsReachable());
}

void ApiService::Initialize() {
    if (!_userCredentials->IsBackendFullyEnabled.Value()) {
        const auto& progress = Get::Service<ProgressStorageService>()->ProgressData();
        // With no registration day stored, the current time stands in, so the player counts as new
        // and the flag stays off.
        const std::int64_t registered =
            progress->ActionEventUnixTime.GetOr(PlayerProgressData::RegistrationDayKey, UnixNow());
        // Registered at 1,000,000, a player is still held back at 1,086,399 and passes at
        // 1,086,400. The flag is looked at only here, at the start, so a day that ends during play
        // counts from the next start.
        if (UnixNow() - registered >= SecondsBeforeFullyEnabled)
            _userCredentials->IsBackendFullyEnabled.SetValue(true);
    }
    InitializeSdk();
}

void ApiService::InitializeSdk() {
    namespace Logging = ApiClientSdk::ClientServices::Logging;
    Logging::SetLogger(Make<BackendApiLogger>());
    Logging::SetLogLevel(BackendApiSettings::LogLevel);
    Log::Info(StringUtils::AddColorTag(
        Format("API Environment: {0}", ToText(BackendApiSettings::ApiEnvironment)),
        EnvironmentTagColor));

    // On a version that does not parse, the credential stays null and no event goes out, so
    // IsApiEnabled keeps answering false.
    const std::optional<std::string> version = ParseVersion(BackendApiSettings::Version());
    if (!version) {
        Log::Error(Format("The backend stays off: \"{0}\" is no version number",
                          BackendApiSettings::Version()));
        return;
    }
    // The client shares the reachability provider with this service, and Update keeps feeding its
    // status.
    _credential = ApiClientSdk::ClientServices::Credentials::Create(
        BackendApiSettings::ApplicationType, BackendApiSettings::Platform, *version,
        _internetReachabilityProvider, BackendApiSettings::ApiEnvironment);
    if (const auto root = _credential.As<ApiClientSdk::IApiCredentialExtended>();
        root && root->AuthService())
        root->AuthService()->SetLoginUsers(
            [credentials = _userCredentials](const std::string& login) {
                // Both callbacks hold the credentials themselves, not this service, so they do not
                // depend on its lifetime.
                return credentials->UserOfLogin(login);
            },
            [credentials = _userCredentials](const std::string& login, std::int64_t user) {
                credentials->KeepUserOfLogin(login, user);
            });
    // Published last: the credential is stored and its login callbacks are set before a subscriber
    // can use it.
    PublishThread(Events::EventApiSdkInitialized{
        .ApiCredential = _credential,
        .BackendApiSettings = _settings,
        .UserCredentials = _userCredentials,
    });
}

std::string ApiService::Login() const {
    return _userCredentials ? _userCredentials->Login.Value() : std::string();
}

std::string ApiService::GoogleAppleId() const {
    return _userCredentials ? _userCredentials->GoogleAppleId.Value() : std::string();
}

std::string ApiService::FacebookId() const {
    return _userCredentials ? _userCredentials->FacebookId.Value() : std::string();
}

std::string ApiService::AppleSignInId() const {
    return _userCredentials ? _userCredentials->AppleSignInId.Value() : std::string();
}

std::string ApiService::Version() const {
    if (!_userCredentials) return {};
    return _userCredentials->AppVersion + "_" + _userCredentials->SdkVersion;
}

void ApiService::DeleteUser() {
    if (!_userCredentials) return;
    // The gems ledger hears it first, while it still knows the login: the backend keeps that
    // login's account and every other, which a lost login would not tell it.
    if (const Handle<ApiCoinsTransactionsService> ledger =
            Get::Service<ApiCoinsTransactionsService>())
        ledger->ForgetOwnLogin();
    _userCredentials->Clear();
}

Task<> ApiService::DeleteUserAsync() {
    // Held until the login is forgotten (see `TakeOwnShareAlongFromClearedLogin`).
    Gate::Permit ledgerHold;
    if (const Handle<ApiCoinsTransactionsService> ledger =
            Get::Service<ApiCoinsTransactionsService>()) {
        co_await ledger->NameOwnLoginOnItself();
        // The permit is declared outside this block, so it is released only when the coroutine
        // ends, after DeleteUser has cleared the login.
        ledgerHold = co_await ledger->TakeOwnShareAlongFromClearedLogin();
    }
    DeleteUser();
}

} // namespace BackendApi

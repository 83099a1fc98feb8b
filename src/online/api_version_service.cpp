/*
 * Asks the backend once the user is authorized whether this build is current, and holds the boot
 * until that is known or a time limit passes. The two coroutines meet only in `_versionState`:
 * `CheckVersionAsync` fills it, `CheckVersion` polls it frame by frame and then decides on a
 * window. The SDK event has to come first, since it supplies the client and the settings and opens
 * both coroutines. Failures of the request end as `Latest`, so the boot goes on.
 */
#include "online/api_version_service.h"

#include "backend_client/clients/generic_client.h"
#include "engine/async/waits.h"
#include "engine/base/clock.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/backend_api_settings.h"
#include "services/prompts/app_version_service.h"

namespace BackendApi {

void ApiVersionService::Init() {
    Service::Init();
    Subscribe<Events::EventApiSdkInitialized>([this](const Events::EventApiSdkInitialized& e) {
        _apiClient = ApiClientSdk::ClientServices::Generic::Create(e.ApiCredential);
        _settings = e.BackendApiSettings;
        _enabled = true;
    });
    Subscribe<Events::EventUserAuthorized>([this](const auto&) {
        // Set before the request starts, so its wait for the login ends without a single frame.
        _authState = AuthState::Authorized;
        Run(this, CheckVersionAsync());
    });
    Subscribe<Events::EventUserAuthorizationFailed>([this](const auto&) {
        _authState = AuthState::AuthorizationFailed;
        // Counts as an answer: a `CheckVersion` already waiting goes on at the next frame instead
        // of using up its five seconds.
        _versionState = VersionState::Latest;
    });
}

Task<> ApiVersionService::CheckVersionAsync() {
    if (!_enabled) co_return;
    while (_authState != AuthState::Authorized) {
        if (_authState == AuthState::AuthorizationFailed) {
            _versionState = VersionState::Latest;
            co_return;
        }
        co_await NextFrame();
    }
    const auto result = co_await _apiClient->GetVersionStateAsync();
    // Set ahead of the checks, so that each early return below still leaves a value and ends the
    // wait in `CheckVersion`.
    _versionState = VersionState::Latest;
    if (result.IsFailure()) co_return ApiErrorExtensions::LogApiError(result.Error());
    if (!result.IsSuccess()) co_return Log::Error("Out of range: versionStateResult");
    if (!result.Value()) co_return;
    // A state that names none of the four, or a version that is no version number, is no answer:
    // the boot goes on without a window, which would name that text to the player.
    const VersionState state = result.Value()->VersionState;
    if (!IsDefined(state))
        co_return Log::Error(Format("The backend answered the version with the state {0}, which "
                                    "the game does not know",
                                    static_cast<int>(state)));
    const std::string version = result.Value()->Version.value_or("");
    // A missing version has become empty text and passes; only text that is there must parse.
    if (!version.empty() && !ParseVersion(version))
        co_return Log::Error(Format("The backend answered the version with {0} characters that "
                                    "are no version number",
                                    static_cast<std::int64_t>(version.size())));
    _versionState = state;
    _actualVersion = version;
}

Routine ApiVersionService::CheckVersion() {
    if (!_enabled) co_return;
    // An answer later than this still replaces the state, but opens no window in this call.
    const float deadline = Clock::RealtimeSinceStartup() + MostWaitSeconds;
    while (!_versionState && Clock::RealtimeSinceStartup() < deadline) co_await NextFrame();
    if (!_versionState) _versionState = VersionState::Latest;
    if (*_versionState == VersionState::Latest) co_return;
    if (*_versionState == VersionState::NewVersionRequired)
        co_await Source::ShowNewVersionWindow({.Version = _actualVersion, .IsHard = true});
    // With "1.4.0" stored, an available "1.4.0" ends here, while "1.5.0" goes on to the window.
    if (*_versionState == VersionState::NewVersionAvailable &&
        _settings->LastShowedVersionReminder.Value() == _actualVersion)
        co_return;
    // Stored before the window opens, so a game closed while it is showing has still used up the
    // reminder.
    _settings->LastShowedVersionReminder.SetValue(_actualVersion);
    co_await Source::ShowNewVersionWindow({.Version = _actualVersion, .IsHard = false});
}

} // namespace BackendApi

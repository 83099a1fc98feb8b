/*
 * Gives the backend's current time, or nothing when it cannot be had. The event handlers set the
 * client and the login state, and `GetWorldTimeAsync` waits on that state frame by frame before it
 * sends its request.
 */
#include "online/api_world_time_service.h"

#include "backend_client/clients/generic_client.h"
#include "engine/async/waits.h"
#include "online/online_events.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/backend_api_settings.h"

namespace BackendApi {

void ApiWorldTimeService::Init() {
    Service::Init();
    Subscribe<Events::EventApiSdkInitialized>([this](const Events::EventApiSdkInitialized& e) {
        _apiClient = ApiClientSdk::ClientServices::Generic::Create(e.ApiCredential);
        _enabled = true;
    });
    Subscribe<Events::EventUserAuthorized>(
        [this](const auto&) { _authState = AuthState::Authorized; });
    Subscribe<Events::EventUserAuthorizationFailed>(
        [this](const auto&) { _authState = AuthState::AuthorizationFailed; });
}

// Asks the settings rather than `_enabled`, which stays false until the SDK event has arrived.
bool ApiWorldTimeService::IsEnabled() const { return BackendApiSettings::HasBackend(); }

Task<std::optional<DateTime>> ApiWorldTimeService::GetWorldTimeAsync() {
    if (!_enabled) co_return std::nullopt;
    // Limits the wait for the login alone; the request that follows is not measured against it.
    const DateTime deadline =
        DateTime::UtcNow() + TimeSpan::FromSeconds(static_cast<double>(MostWaitSeconds));
    while (_authState != AuthState::Authorized) {
        // A failed login gives up at once, without waiting for the deadline.
        if (_authState == AuthState::AuthorizationFailed || DateTime::UtcNow() >= deadline)
            co_return std::nullopt;
        co_await NextFrame();
    }
    const auto result = co_await _apiClient->GetCurrentTimeAsync();
    if (result.IsFailure()) {
        ApiErrorExtensions::LogApiError(result.Error());
        co_return std::nullopt;
    }
    if (!result.IsSuccess()) {
        Log::Error("Out of range: timeResult");
        co_return std::nullopt;
    }
    co_return result.Value();
}

} // namespace BackendApi

// Asks the game's backend what time it is, for the game's trusted clock, which falls back to its
// other sources when this gives nothing.
#pragma once

#include "core/services/service.h"
#include "online/model/auth_state.h"

namespace ApiClientSdk::Interfaces {
class IGenericApiClient;
}

namespace BackendApi {

class ApiWorldTimeService : public Service {
public:
    // How long a request waits for the login.
    static constexpr float MostWaitSeconds = 5;

    void Init() override;

    // True when this deployment has a backend, even before its client has started.
    bool IsEnabled() const;
    // UTC. Empty when the backend is off, is not logged in within a few seconds, or did not
    // answer.
    Task<std::optional<DateTime>> GetWorldTimeAsync();

private:
    Shared<ApiClientSdk::Interfaces::IGenericApiClient> _apiClient;
    bool _enabled = false;
    AuthState _authState = AuthState::Default;
};

} // namespace BackendApi

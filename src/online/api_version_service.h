// Learns from the backend whether this build is current. The boot waits for `CheckVersion`, which
// shows the new-version window when the backend asks for it: the required update every time, the
// recommended one at every start, an available one once for each new version.
#pragma once

#include "backend_client/records/worker.h"
#include "core/services/service.h"
#include "online/model/auth_state.h"
#include "online/online_events.h"

namespace ApiClientSdk::Interfaces {
class IGenericApiClient;
}

namespace BackendApi {

using Corvane::Domain::Worker::VersionState;

class ApiVersionService : public Service {
public:
    // How long the boot waits for the backend's answer.
    static constexpr float MostWaitSeconds = 5;

    void Init() override;

    // Ends at once while the backend is off.
    Routine CheckVersion();
    Task<> CheckVersionAsync();
    // Empty until the backend has answered or could not be asked.
    std::optional<VersionState> GetVersionState() const { return _versionState; }

private:
    Shared<ApiClientSdk::Interfaces::IGenericApiClient> _apiClient;
    Shared<BackendApiSettings> _settings;
    bool _enabled = false;
    AuthState _authState = AuthState::Default;
    std::optional<VersionState> _versionState;
    std::string _actualVersion;
};

} // namespace BackendApi

namespace Source {
using BackendApi::ApiVersionService;
} // namespace Source

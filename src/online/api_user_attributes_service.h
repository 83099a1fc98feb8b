// Facts about the player that the backend keeps for its own analysis, written for the analytics
// bridge; and the one fact read back: the backend's moderation flag, which marks the save as a
// cheater's.
#pragma once

#include "core/services/service.h"
#include "engine/async/completion.h"

namespace ApiClientSdk::Interfaces {
class IUserAttributesApiClient;
}

namespace Source {
class ProgressStorageService;
}

namespace BackendApi {

class UserCredentials;
namespace Events {
struct EventApiSdkInitialized;
}

class ApiUserAttributesService : public Source::Service {
public:
    void Init() override;

    // Sent in one request; dropped while nobody is logged in.
    void UpdateUserPropertiesAsync(const Map<std::string, std::string>& attributes);
    // Read until it has once succeeded in this run.
    Task<> UpdateIsCheater();

private:
    void OnApiSdkInitialized(const Events::EventApiSdkInitialized& e);
    Task<> SetUserAttributes(List<std::pair<std::string, std::string>> attributes);

    Shared<ApiClientSdk::Interfaces::IUserAttributesApiClient> _apiClient;
    Shared<UserCredentials> _userCredentials;
    Handle<Source::ProgressStorageService> _progressStorageService;
    bool _isEnabled = false;
    bool _isAuthorized = false;
    bool _isUpdated = false;
};

} // namespace BackendApi

namespace Source {
using BackendApi::ApiUserAttributesService;
} // namespace Source

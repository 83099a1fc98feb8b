// Settles the player's A/B group, from 1 to 100, by which the content chooses its variants. The
// backend's group wins and is kept for good; a group drawn on the device stands in while the
// backend cannot be asked, and is offered to it at the next chance.
#pragma once

#include "core/services/service.h"
#include "engine/async/completion.h"
#include "online/model/ab_test_groups_model.h"

namespace ApiClientSdk::Interfaces {
class IABTestGroupsApiClient;
}

namespace Source {
class ProgressStorageService;
}

namespace BackendApi {

namespace Events {
struct EventApiSdkInitialized;
}

class ApiABTestGroupsService : public Source::Service {
public:
    void Init() override;

    // Waits for the login as long as the token allows; never fails.
    Task<> UpdateABTestGroupAsync(CancellationToken cancellationToken);
    // Draws a group, unless there is one.
    void SetClientGroupId();
    ABTestGroupsModel& Model();
    Source::ProgressStorageService& ProgressStorageService();

private:
    void OnApiSdkInitialized(const Events::EventApiSdkInitialized& e);

    Gate _semaphore;
    Shared<ApiClientSdk::Interfaces::IABTestGroupsApiClient> _apiClient;
    Handle<Source::ProgressStorageService> _progressStorageService;
    bool _isEnabled = false;
    bool _isAuthorized = false;
};

} // namespace BackendApi

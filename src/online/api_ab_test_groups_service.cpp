/*
 * Fills the saved group model, whose Source tells how final the group is: None, Client (drawn
 * here) or Server (answered by the backend). An update passes the gate, waits frame by frame until
 * the client exists and the player is logged in, then asks the backend, and falls back to a drawn
 * group on cancellation or failure.
 */
#include "online/api_ab_test_groups_service.h"

#include "backend_client/clients/ab_test_groups_client.h"
#include "backend_client/constants/client_constants.h"
#include "engine/async/waits.h"
#include "engine/base/random.h"
#include "online/online_events.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/backend_api_settings.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"

namespace BackendApi {

void ApiABTestGroupsService::Init() {
    Service::Init();
    Subscribe(&ApiABTestGroupsService::OnApiSdkInitialized);
}

void ApiABTestGroupsService::OnApiSdkInitialized(const Events::EventApiSdkInitialized& e) {
    _apiClient = ApiClientSdk::ClientServices::ABTestGroups::Create(e.ApiCredential);
    _isEnabled = true;
    Subscribe<Events::EventUserAuthorized>([this](const auto&) { _isAuthorized = true; });
    Subscribe<Events::EventUserAuthorizationFailed>([this](const auto&) { _isAuthorized = false; });
}

Task<> ApiABTestGroupsService::UpdateABTestGroupAsync(CancellationToken cancellationToken) {
    const Gate::Permit permit = co_await _semaphore.Enter();
    // Tested after the gate, so a caller that queued behind a successful update finds Server here
    // and sends nothing.
    if (Model().Source == GroupIdSource::Server) co_return;
    // A deployment without a backend never gets a login to wait for.
    if (!BackendApiSettings::HasBackend()) co_return SetClientGroupId();
    while (!_isEnabled || !_isAuthorized) {
        co_await NextFrame();
        if (cancellationToken.IsCancelled()) co_return SetClientGroupId();
    }
    // A drawn group is offered to the backend, otherwise one is asked for. Model() is called
    // afresh after the wait, so the answer goes into the progress data current by then.
    const auto groupResult =
        Model().Source == GroupIdSource::Client
            ? co_await _apiClient->UpdateABTestGroupAsync(Model().GroupId, cancellationToken)
            : co_await _apiClient->GetABTestGroupAsync(cancellationToken);
    if (groupResult.IsSuccess()) {
        Model().GroupId = groupResult.Value();
        Model().Source = GroupIdSource::Server;
        ProgressStorageService().SaveProgress(true, false, "");
    } else if (groupResult.IsFailure()) {
        ApiErrorExtensions::LogApiError(groupResult.Error());
        SetClientGroupId();
    } else {
        Log::Error("Out of range: groupResult");
    }
}

void ApiABTestGroupsService::SetClientGroupId() {
    namespace Bounds = ApiClientSdk::Constants::ABTestGroups;
    ABTestGroupsModel& model = Model();
    // A group once drawn is never redrawn: after a failed offer Source stays Client, and the next
    // update offers the same number again.
    if (model.Source != GroupIdSource::None) return;
    // The upper end is passed as one past the maximum so that the maximum can be drawn too: for
    // groups 1 to 100, Range(1, 101).
    model.GroupId = Random::Range(Bounds::MinValue, Bounds::MaxValue + 1);
    model.Source = GroupIdSource::Client;
    ProgressStorageService().SaveProgress(true, false, "");
}

ABTestGroupsModel& ApiABTestGroupsService::Model() {
    return *ProgressStorageService().ProgressData()->ABTestGroups;
}

Source::ProgressStorageService& ApiABTestGroupsService::ProgressStorageService() {
    if (!_progressStorageService)
        _progressStorageService = Get::Service<Source::ProgressStorageService>();
    return *_progressStorageService;
}

} // namespace BackendApi

#include "online/api_ab_test_groups_service.h"

#include "engine/base/random.h"
#include "state/progress/progress_storage_service.h"

namespace BackendApi {

Task<> ApiABTestGroupsService::UpdateABTestGroupAsync(CancellationToken) {
    // TODO(online): with a backend, wait for the login as long as the token allows, and ask it.
    SetClientGroupId();
    co_return;
}

void ApiABTestGroupsService::SetClientGroupId() {
    constexpr int firstGroup = 1;
    constexpr int lastGroup = 100;
    ABTestGroupsModel& model = Model();
    if (model.Source != GroupIdSource::None) return;
    model.GroupId = Random::Range(firstGroup, lastGroup + 1);
    model.Source = GroupIdSource::Client;
    Get::Service<ProgressStorageService>()->SaveProgress(true);
}

ABTestGroupsModel& ApiABTestGroupsService::Model() const {
    return *Get::Service<ProgressStorageService>()->ProgressData()->ABTestGroups;
}

} // namespace BackendApi

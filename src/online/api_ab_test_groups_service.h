// Settles the player's A/B group. One that is drawn on the device stands in while the backend
// cannot be asked.
#pragma once

#include "core/services/service.h"
#include "engine/async/completion.h"
#include "online/model/ab_test_groups_model.h"

namespace BackendApi {

class ApiABTestGroupsService : public Service {
public:
    Task<> UpdateABTestGroupAsync(CancellationToken cancellationToken);
    // Draws a group, unless there is one.
    void SetClientGroupId();
    ABTestGroupsModel& Model() const;
};

} // namespace BackendApi

// The leaderboards of the event locations.
#pragma once

#include "core/services/service.h"
#include "world/model/location_type.h"

namespace BackendApi {

class ApiEventLeaderboardService : public Service {
public:
    static bool IsLeaderboardLocation(LocationType type) {
        return type == LocationType::FishingEvent || type == LocationType::WizardryEvent;
    }
    // TODO(online): ask the backend.
    Task<bool> CheckLeaderboardAvailableAsync(std::string /*locationId*/) { co_return false; }
    // TODO(online): fetch the board from the backend into the saved leaderboards.
    Task<> UpdateLeaderboardAsync(std::string /*eventId*/, bool /*isForce*/,
                                  CancellationToken /*cancellationToken*/ = {}) {
        co_return;
    }
};

} // namespace BackendApi

namespace Source {
using BackendApi::ApiEventLeaderboardService;
}

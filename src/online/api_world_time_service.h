// Asks the game's backend what time it is.
#pragma once

#include "core/services/service.h"

namespace BackendApi {

class ApiWorldTimeService : public Service {
public:
    // True when this deployment has a backend.
    bool IsEnabled() const;
    // UTC. Empty when the backend is off or did not answer.
    Task<std::optional<DateTime>> GetWorldTimeAsync();
};

} // namespace BackendApi

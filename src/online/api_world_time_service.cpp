#include "online/api_world_time_service.h"

namespace BackendApi {

// TODO(online): answer from the deployment settings, so that it holds before the client has
// started.
bool ApiWorldTimeService::IsEnabled() const { return false; }

// TODO(online): wait for the login, then ask the general client.
Task<std::optional<DateTime>> ApiWorldTimeService::GetWorldTimeAsync() { co_return std::nullopt; }

} // namespace BackendApi

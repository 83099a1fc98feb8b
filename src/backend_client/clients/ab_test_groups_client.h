// The player's A/B group as the backend keeps it.
#pragma once

#include "backend_client/clients/client_requests.h"

namespace ApiClientSdk {

namespace Interfaces {

// The answers come as an `ApiTask`, so a failed request reaches the caller as an error inside the
// result, not as some special group number.
class IABTestGroupsApiClient {
public:
    virtual ~IABTestGroupsApiClient() = default;
    virtual ApiTask<int> GetABTestGroupAsync(OptionalCancellation cancellationToken = {}) = 0;
    // Gives the group that the backend now keeps.
    virtual ApiTask<int> UpdateABTestGroupAsync(int groupId,
                                                OptionalCancellation cancellationToken = {}) = 0;
};

} // namespace Interfaces

using Interfaces::IABTestGroupsApiClient;

// Keeps no state of its own: the inherited constructor takes the credential, and both calls hand
// the object itself to the shared exchange code.
class ABTestGroupsApiClientService final : public ApiClientServiceBase,
                                           public IABTestGroupsApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    ApiTask<int> GetABTestGroupAsync(OptionalCancellation cancellationToken = {}) override;
    ApiTask<int> UpdateABTestGroupAsync(int groupId,
                                        OptionalCancellation cancellationToken = {}) override;
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::ABTestGroups {
// Gives the service as its interface, so that callers need not name the class behind it.
Shared<IABTestGroupsApiClient> Create(const Shared<IApiCredential>& credential);
} // namespace ApiClientSdk::ClientServices::ABTestGroups

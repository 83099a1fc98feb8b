// The backend's time, the state of this application's version, and promo codes.
#pragma once

#include "backend_client/clients/client_requests.h"

namespace ApiClientSdk {

using Corvane::Domain::Worker::VersionsViewModel;

namespace Interfaces {

class IGenericApiClient {
public:
    virtual ~IGenericApiClient() = default;
    virtual ApiTask<DateTime> GetCurrentTimeAsync(OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<VersionsViewModel>>
    GetVersionStateAsync(OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Void> UsePromoCodeAsync(std::string code,
                                            OptionalCancellation cancellationToken = {}) = 0;
};

} // namespace Interfaces

using Interfaces::IGenericApiClient;

class GenericApiClientService final : public ApiClientServiceBase, public IGenericApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    ApiTask<DateTime> GetCurrentTimeAsync(OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<VersionsViewModel>>
    GetVersionStateAsync(OptionalCancellation cancellationToken = {}) override;
    ApiTask<Void> UsePromoCodeAsync(std::string code,
                                    OptionalCancellation cancellationToken = {}) override;
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::Generic {
Shared<IGenericApiClient> Create(const Shared<IApiCredential>& credential);
} // namespace ApiClientSdk::ClientServices::Generic

// Analytics events sent to the backend itself.
#pragma once

#include "backend_client/clients/client_requests.h"

namespace ApiClientSdk {

using Corvane::Domain::Worker::AnalyticsEventsEditModel;

namespace Interfaces {

class IAnalyticsApiClient {
public:
    virtual ~IAnalyticsApiClient() = default;
    // `Void` means that a success carries no data. The model is taken by value and turned into
    // JSON before the call returns its task.
    virtual ApiTask<Void> SendEventAsync(AnalyticsEventsEditModel model,
                                         OptionalCancellation cancellationToken = {}) = 0;
};

} // namespace Interfaces

using Interfaces::IAnalyticsApiClient;

class AnalyticsApiClientService final : public ApiClientServiceBase, public IAnalyticsApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    // The caller learns only whether the exchange succeeded; nothing here queues the events or
    // sends them again.
    ApiTask<Void> SendEventAsync(AnalyticsEventsEditModel model,
                                 OptionalCancellation cancellationToken = {}) override;
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::Analytics {
// The credential goes to the base class through the inherited constructor.
Shared<IAnalyticsApiClient> Create(const Shared<IApiCredential>& credential);
} // namespace ApiClientSdk::ClientServices::Analytics

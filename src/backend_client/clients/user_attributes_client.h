// Named text values that the backend keeps for the user.
#pragma once

#include "backend_client/clients/client_requests.h"

namespace ApiClientSdk {

using Corvane::Domain::Worker::UpdateAttributeEditModel;
using Corvane::Domain::Worker::UpdateAttributesCollectionEditModel;
using Corvane::Domain::Worker::UserAttributesViewModel;

namespace Interfaces {

class IUserAttributesApiClient {
public:
    virtual ~IUserAttributesApiClient() = default;
    virtual ApiTask<Shared<UserAttributesViewModel>>
    GetUserAttributesAsync(OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Void> SetUserAttributeAsync(std::string attribute,
                                                std::optional<std::string> value,
                                                std::optional<std::string> description,
                                                OptionalCancellation cancellationToken = {}) = 0;
    // Names and values, sent in one request in the list's order.
    virtual ApiTask<Void>
    SetUserAttributesAsync(List<std::pair<std::string, std::string>> attributesCollection,
                           OptionalCancellation cancellationToken = {}) = 0;
};

} // namespace Interfaces

using Interfaces::IUserAttributesApiClient;

class UserAttributesApiClientService final : public ApiClientServiceBase,
                                             public IUserAttributesApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    ApiTask<Shared<UserAttributesViewModel>>
    GetUserAttributesAsync(OptionalCancellation cancellationToken = {}) override;
    ApiTask<Void> SetUserAttributeAsync(std::string attribute, std::optional<std::string> value,
                                        std::optional<std::string> description,
                                        OptionalCancellation cancellationToken = {}) override;
    ApiTask<Void>
    SetUserAttributesAsync(List<std::pair<std::string, std::string>> attributesCollection,
                           OptionalCancellation cancellationToken = {}) override;
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::UserAttributes {
Shared<IUserAttributesApiClient> Create(const Shared<IApiCredential>& credential);
} // namespace ApiClientSdk::ClientServices::UserAttributes

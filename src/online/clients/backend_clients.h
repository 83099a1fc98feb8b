// The per-area clients of the backend that the online services call: account providers on the
// identity host, and the general calls (time, version state) on the worker.
// TODO(backend_client): replace these by the library's own clients and factories once it has them.
#pragma once

#include "backend_client/auth/api_credential_service.h"
#include "backend_client/records/worker.h"

namespace BackendApi::Clients {

using ApiClientSdk::ApiError;
using ApiClientSdk::Result;
using Corvane::Domain::Identity::ChangeProviderAccountEditModel;
using Corvane::Domain::Identity::ProviderAccountType;
using Corvane::Domain::Worker::VersionsViewModel;

// Each gives the access token that the backend issued, if any; a token is also stored in the
// client root, so that every later request carries it.
class IProviderAccountApiClient {
public:
    virtual ~IProviderAccountApiClient() = default;
    virtual Task<Result<std::optional<std::string>, ApiError>>
    LoginToAccountAsync(ChangeProviderAccountEditModel account) = 0;
    virtual Task<Result<std::optional<std::string>, ApiError>>
    LogoutFromAccountAsync(ProviderAccountType accountType, std::string providerId) = 0;
    virtual Task<Result<std::optional<std::string>, ApiError>>
    ForceDeleteAccountAsync(ProviderAccountType accountType, std::string providerId) = 0;
};

class IGenericApiClient {
public:
    virtual ~IGenericApiClient() = default;
    virtual Task<Result<DateTime, ApiError>> GetCurrentTimeAsync() = 0;
    virtual Task<Result<Shared<VersionsViewModel>, ApiError>> GetVersionStateAsync() = 0;
};

namespace ProviderAccounts {
Shared<IProviderAccountApiClient> Create(const Shared<ApiClientSdk::IApiCredential>& credential);
} // namespace ProviderAccounts

namespace Generic {
Shared<IGenericApiClient> Create(const Shared<ApiClientSdk::IApiCredential>& credential);
} // namespace Generic

} // namespace BackendApi::Clients

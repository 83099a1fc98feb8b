// Linking the user to sign-in providers on the identity host. Every answer brings a new token,
// which from then on goes with every request of every client of the same root.
#pragma once

#include "backend_client/clients/client_requests.h"

namespace ApiClientSdk {

using Corvane::Domain::Identity::ChangeProviderAccountEditModel;
using Corvane::Domain::Identity::ProviderAccountType;

namespace Interfaces {

// Each gives the new access token; absent when the answer carried none.
class IProviderAccountApiClient {
public:
    virtual ~IProviderAccountApiClient() = default;
    virtual ApiTask<std::optional<std::string>>
    LoginToAccountAsync(ChangeProviderAccountEditModel account,
                        OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<std::optional<std::string>>
    LogoutFromAccountAsync(ProviderAccountType accountType, std::string providerId,
                           OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<std::optional<std::string>>
    ForceDeleteAccountAsync(ProviderAccountType accountType, std::string providerId,
                            OptionalCancellation cancellationToken = {}) = 0;
};

} // namespace Interfaces

using Interfaces::IProviderAccountApiClient;

class ProviderAccountApiClient final : public ApiClientServiceBase,
                                       public IProviderAccountApiClient {
public:
    explicit ProviderAccountApiClient(const Shared<IApiCredential>& credential);

    ApiTask<std::optional<std::string>>
    LoginToAccountAsync(ChangeProviderAccountEditModel account,
                        OptionalCancellation cancellationToken = {}) override;
    ApiTask<std::optional<std::string>>
    LogoutFromAccountAsync(ProviderAccountType accountType, std::string providerId,
                           OptionalCancellation cancellationToken = {}) override;
    ApiTask<std::optional<std::string>>
    ForceDeleteAccountAsync(ProviderAccountType accountType, std::string providerId,
                            OptionalCancellation cancellationToken = {}) override;

    const Shared<IAuthService>& AuthService() const { return _authService; }

private:
    ApiTask<std::optional<std::string>>
    ProviderAccountRequestAsync(HttpMethod method, const char* endpoint,
                                ChangeProviderAccountEditModel model,
                                OptionalCancellation cancellationToken);

    Shared<IAuthService> _authService;
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::ProviderAccounts {
Shared<IProviderAccountApiClient> Create(const Shared<IApiCredential>& credential);
} // namespace ApiClientSdk::ClientServices::ProviderAccounts

// Keeps the user's credentials, asks the identity host for a token with them, and hands the token
// to every request that needs one for 29 minutes. One caller at a time reaches the cache, so that
// requests that start together share one new token.
#pragma once

#include "backend_client/api_map/api_map_provider.h"
#include "backend_client/auth/i_auth_service.h"

namespace ApiClientSdk {

using Corvane::Domain::Identity::ApplicationType;
using Corvane::Domain::Identity::ChangeProviderAccountEditModel;
using Corvane::Domain::Identity::Platform;
using Corvane::Domain::Identity::ProviderAccountType;
using Corvane::Domain::Identity::TokenViewModel;
using Interfaces::TokenResult;

class AuthService final : public Object, public IAuthService {
public:
    static constexpr TimeSpan TokenExpirationTime = TimeSpan::Of(0, 0, 29, 0);

    AuthService(ApplicationType applicationType, Platform platform, std::string version,
                Shared<IApiMapProvider> apiMapProvider, bool isEngineClient,
                Shared<IInternetReachabilityProvider> internetReachabilityProvider);

    Task<TokenResult> SetCredentialsAsync(std::optional<std::string> login,
                                          std::optional<std::string> password, bool isTestUser,
                                          bool forceRequestToken,
                                          std::optional<std::string> deviceId,
                                          std::optional<std::string> grantType) override;
    Task<> SetTokenAsync(Shared<TokenViewModel> model) override;
    Task<> SetHandedOverTokenAsync(Shared<TokenViewModel> model,
                                   ChangeProviderAccountEditModel link) override;
    Task<> ForgetHandOverAsync(ProviderAccountType type, std::string providerId) override;
    Task<> KeepHandOverThroughAsync(ChangeProviderAccountEditModel link) override;
    Task<bool> IsRenewedThroughAsync(ProviderAccountType type, std::string providerId) override;
    void SetHandOverEndedCallback(std::function<void()> callback) override;
    void
    SetLoginUsers(std::function<std::int64_t(const std::string& login)> userOf,
                  std::function<void(const std::string& login, std::int64_t user)> keep) override;
    // A token request refused by the identity host is cached like a token; one that found no
    // connection or was cancelled is not, so the next call asks again.
    Task<TokenResult> GetTokenAsync(CancellationToken cancellationToken = {}) override;
    Task<> InvalidateTokenAsync() override;
    Task<> ForgetRefusedTokenAsync(std::string accessToken) override;

    struct State;

private:
    Shared<State> _state;
};

} // namespace ApiClientSdk

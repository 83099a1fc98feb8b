// The game's one way into the backend: the client root. It owns the API map provider, the token
// cache and the request service that every per-area client shares, and signs users up, logs them
// in and deletes them. The client is made and called on the main thread, where its calls also end;
// only the exchanges themselves run on the network threads.
#pragma once

#include "backend_client/auth/auth_service.h"

namespace ApiClientSdk {

using Corvane::Domain::Identity::SignUpViewModel;

namespace Interfaces {

// What the game holds.
class IApiCredential {
public:
    virtual ~IApiCredential() = default;
    // The new user's credentials and first token are kept, so no token request follows.
    virtual Task<Result<Shared<SignUpViewModel>, ApiError>>
    SignUpAsync(bool isTestUser, std::optional<std::string> deviceId) = 0;
    // Always asks for a fresh token.
    virtual Task<Result<Shared<TokenViewModel>, ApiError>>
    AuthorizeAsync(std::optional<std::string> login, std::optional<std::string> password,
                   bool isTestUser, std::optional<std::string> deviceId,
                   std::optional<std::string> grantType) = 0;
    virtual Task<Result<Void, ApiError>>
    DeleteUserAsync(std::optional<std::string> appleRefreshToken) = 0;
};

// What the client's own per-area clients use.
class IApiCredentialExtended : public IApiCredential {
public:
    virtual Shared<IApiMapProvider> ApiMapProvider() const = 0;
    virtual Shared<IAuthService> AuthService() const = 0;
    virtual Shared<IRequestService> RequestService() const = 0;
};

} // namespace Interfaces

using Interfaces::IApiCredential;
using Interfaces::IApiCredentialExtended;

class ApiCredentialService final : public Object, public IApiCredentialExtended {
public:
    ApiCredentialService(ApplicationType application, Platform platform, std::string version,
                         Shared<IInternetReachabilityProvider> internetReachabilityProvider,
                         ApiEnvironment environment, std::optional<ApiMapViewModel> defaultApiMap);

    Task<Result<Shared<SignUpViewModel>, ApiError>>
    SignUpAsync(bool isTestUser, std::optional<std::string> deviceId) override;
    Task<Result<Shared<TokenViewModel>, ApiError>>
    AuthorizeAsync(std::optional<std::string> login, std::optional<std::string> password,
                   bool isTestUser, std::optional<std::string> deviceId,
                   std::optional<std::string> grantType) override;
    Task<Result<Void, ApiError>>
    DeleteUserAsync(std::optional<std::string> appleRefreshToken) override;

    Shared<IApiMapProvider> ApiMapProvider() const override { return _apiMapProvider; }
    Shared<IAuthService> AuthService() const override { return _authService; }
    Shared<IRequestService> RequestService() const override { return _requestService; }

private:
    ApplicationType _applicationType;
    Platform _platform;
    std::string _version;
    Shared<IInternetReachabilityProvider> _internetReachabilityProvider;
    Shared<IApiMapProvider> _apiMapProvider;
    Shared<IAuthService> _authService;
    Shared<IRequestService> _requestService;
};

// The base of every per-area client: the root's map provider and request service.
class ApiClientServiceBase : public Object {
public:
    // Throws an ArgumentError for a credential that is no client root.
    explicit ApiClientServiceBase(const Shared<IApiCredential>& credential);

    const Shared<IApiMapProvider>& ApiMapProvider() const { return _apiMapProvider; }
    const Shared<IRequestService>& RequestService() const { return _requestService; }

private:
    Shared<IApiMapProvider> _apiMapProvider;
    Shared<IRequestService> _requestService;
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::Credentials {

// `version` is the application's dotted version number.
Shared<IApiCredential> Create(Corvane::Domain::Identity::ApplicationType application,
                              Corvane::Domain::Identity::Platform platform, std::string version,
                              Shared<IInternetReachabilityProvider> internetReachabilityProvider,
                              ApiEnvironment environment,
                              std::optional<ApiMapViewModel> defaultApiMap = std::nullopt);

} // namespace ApiClientSdk::ClientServices::Credentials

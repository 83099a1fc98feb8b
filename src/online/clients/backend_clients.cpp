/*
 * Implements the two client interfaces over HTTP and hides the classes behind the `Create`
 * functions. Each public call passes its services and endpoint to one private coroutine of its
 * class, which awaits the host address, builds the request, sends it and turns the outcome into a
 * `Result`. The account calls also store the token they receive; the general ones only read.
 */
#include "online/clients/backend_clients.h"

#include "backend_client/http/api_request_extensions.h"
#include "backend_client/results/api_response_extensions.h"

namespace BackendApi::Clients {
namespace {

using namespace ApiClientSdk;
using namespace ApiClientSdk::ApiRequestExtensions;
using Corvane::Domain::Identity::TokenViewModel;

constexpr const char* ProviderAccountsRoot = "/api/v1/provideraccounts";
constexpr const char* ProviderAccountsForceDelete = "/api/v1/provideraccounts/forceDelete";
constexpr const char* CurrentTime = "/api/v1/currentTime";
constexpr const char* Versions = "/api/v1/versions";

using TokenAnswer = Result<std::optional<std::string>, ApiError>;

class ProviderAccountApiClient final : public ApiClientServiceBase,
                                       public IProviderAccountApiClient {
public:
    // The credential must also be an `IApiCredentialExtended`, since only that interface gives the
    // auth service that stores tokens.
    explicit ProviderAccountApiClient(const Shared<IApiCredential>& credential)
        : ApiClientServiceBase(credential),
          _authService(credential.As<IApiCredentialExtended>()->AuthService()) {}

    Task<TokenAnswer> LoginToAccountAsync(ChangeProviderAccountEditModel account) override {
        return Send(ApiMapProvider(), RequestService(), _authService, HttpMethod::Post,
                    ProviderAccountsRoot, std::move(account));
    }
    Task<TokenAnswer> LogoutFromAccountAsync(ProviderAccountType accountType,
                                             std::string providerId) override {
        // The account to remove travels in the JSON body of the DELETE, not in its address.
        return Send(ApiMapProvider(), RequestService(), _authService, HttpMethod::Delete,
                    ProviderAccountsRoot,
                    {.ProviderId = std::move(providerId), .Type = accountType});
    }
    // Differs from `LogoutFromAccountAsync` in the endpoint alone.
    Task<TokenAnswer> ForceDeleteAccountAsync(ProviderAccountType accountType,
                                              std::string providerId) override {
        return Send(ApiMapProvider(), RequestService(), _authService, HttpMethod::Delete,
                    ProviderAccountsForceDelete,
                    {.ProviderId = std::move(providerId), .Type = accountType});
    }

private:
    // Static, with its parameters taken by value: the coroutine keeps its own shared references
    // and text, so it does not depend on the client object or the caller's arguments while it is
    // suspended.
    static Task<TokenAnswer> Send(Shared<IApiMapProvider> map, Shared<IRequestService> requests,
                                  Shared<IAuthService> auth, HttpMethod method,
                                  std::string endpoint, ChangeProviderAccountEditModel model) {
        const std::string identity = co_await map->GetIdentityAsync();
        const auto builder = WithJsonContent(
            CreateDefaultRequestBuilder(method, UriExtensions::BuildUri(identity, endpoint)),
            Corvane::Domain::ToWireText(model));
        const auto result = co_await requests->RequestAsync<Shared<TokenViewModel>>(builder, true);
        // The token is stored before the result is handed back, so a caller that continues after a
        // login already has it in place. An answer without an access token leaves the stored one
        // as it was.
        if (result.IsSuccess() && result.Value() && result.Value()->AccessToken)
            co_await auth->SetTokenAsync(result.Value());
        co_return ErrorPipeExtensions::PipeTo(
            result,
            [](const Shared<TokenViewModel>& token) {
                // A success without a token object stays a success with an empty value, so callers
                // must check the value as well as the outcome.
                return token ? token->AccessToken : std::optional<std::string>();
            },
            [](const HttpResponseError& error) {
                return ApiResponseExtensions::ToApiError(error);
            });
    }

    Shared<IAuthService> _authService;
};

// Inherits the base constructor, as it needs nothing from the credential beyond what the base
// takes.
class GenericApiClientService final : public ApiClientServiceBase, public IGenericApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    Task<Result<DateTime, ApiError>> GetCurrentTimeAsync() override {
        return Get<DateTime>(ApiMapProvider(), RequestService(), CurrentTime);
    }
    Task<Result<Shared<VersionsViewModel>, ApiError>> GetVersionStateAsync() override {
        return Get<Shared<VersionsViewModel>>(ApiMapProvider(), RequestService(), Versions);
    }

private:
    // `T` is the type the answer is read into: a plain `DateTime` for the time, a shared pointer
    // for the versions, which may therefore be null even on success.
    template <class T>
    static Task<Result<T, ApiError>> Get(Shared<IApiMapProvider> map,
                                         Shared<IRequestService> requests, std::string endpoint) {
        // Awaited anew for each request; the client keeps no copy of the address.
        const std::string worker = co_await map->GetWorkerAsync();
        const auto builder =
            CreateDefaultRequestBuilder(HttpMethod::Get, UriExtensions::BuildUri(worker, endpoint));
        co_return ApiResponseExtensions::PipeToSdkResponse(
            co_await requests->RequestAsync<T>(builder, true));
    }
};

} // namespace

Shared<IProviderAccountApiClient>
ProviderAccounts::Create(const Shared<IApiCredential>& credential) {
    return Make<ProviderAccountApiClient>(credential);
}

Shared<IGenericApiClient> Generic::Create(const Shared<IApiCredential>& credential) {
    return Make<GenericApiClientService>(credential);
}

} // namespace BackendApi::Clients

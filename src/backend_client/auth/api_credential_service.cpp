/*
 * Builds the client's shared services and runs the account calls over them. The map provider comes
 * first, the auth service is built on it, and the request service on the auth service. The public
 * methods pass shared pointers to free coroutines, which wait for the identity address where they
 * need it, send the request and turn the result into the caller's form. Sign-up and login also
 * leave their credentials in the auth service, from which later tokens are requested. The per-area
 * clients take the same map provider and request service from this root.
 */
#include "backend_client/auth/api_credential_service.h"

#include "backend_client/constants/credentials.h"
#include "backend_client/http/api_request_extensions.h"

namespace ApiClientSdk {

namespace {

using Corvane::Domain::Identity::DeleteUserModel;
using Corvane::Domain::Identity::SignUpEditModel;
using namespace ApiRequestExtensions;

// All parameters are taken by value, because the coroutine goes on after its caller has returned;
// the services stay alive until it ends.
Task<Result<Shared<SignUpViewModel>, ApiError>> SignUp(Shared<IApiMapProvider> map,
                                                       Shared<IAuthService> auth,
                                                       Shared<IRequestService> requests,
                                                       SignUpEditModel model) {
    // Waits until the API map is settled, so a sign-up made right after start is held back and not
    // sent to an empty address.
    const std::string identity = co_await map->GetIdentityAsync();
    const auto builder = WithFormUrlEncodedContentModel(
        CreateDefaultRequestBuilder(HttpMethod::Post,
                                    UriExtensions::BuildUri(identity, Endpoints::SignUp)),
        &model);
    auto result = co_await requests->RequestAsync<Shared<SignUpViewModel>>(builder, false);
    // Without a token the new account's requests would all go without one, each refused, for as
    // long as a token serves: the answer is unreadable, and the sign-up is tried again. One
    // without its login or password is the game's to refuse.
    if (result.IsSuccess() &&
        (!result.Value() || IsBlank(result.Value()->AccessToken.value_or(""))))
        result = decltype(result)::CreateFailure(
            {.Code = CustomHttpErrorCodes::ParsingError,
             .Error = "ParsingError: The sign-up answer carries no token"});
    // A failed sign-up skips this block and leaves the credentials and token held so far
    // untouched.
    if (result.IsSuccess() && result.Value()) {
        const SignUpViewModel& answer = *result.Value();
        // The credentials must be set before the token: `SetTokenAsync` notes the token's user
        // under the login stored at that moment, which in the other order would be the previous
        // one. The `false` keeps this call from requesting a token. With no grant type given,
        // later token requests use the default one.
        co_await auth->SetCredentialsAsync(answer.Login, answer.Password, model.IsTestUser, false,
                                           std::nullopt, std::nullopt);
        co_await auth->SetTokenAsync(Make<TokenViewModel>(answer.AccessToken, answer.EncodedUserId,
                                                          answer.AppVersion, answer.IsTestUser));
    }
    co_return ApiResponseExtensions::PipeToSdkResponse(result);
}

// Only converts the outcome; the credentials were already stored when the task passed in was made.
Task<Result<Shared<TokenViewModel>, ApiError>> Authorize(Task<TokenResult> credentials) {
    co_return ApiResponseExtensions::PipeToSdkResponse(co_await credentials);
}

Task<Result<Void, ApiError>> DeleteUser(Shared<IApiMapProvider> map,
                                        Shared<IRequestService> requests,
                                        std::optional<std::string> appleRefreshToken) {
    const std::string identity = co_await map->GetIdentityAsync();
    const DeleteUserModel model{appleRefreshToken};
    const auto builder = WithFormUrlEncodedContentModel(
        CreateDefaultRequestBuilder(HttpMethod::Post,
                                    UriExtensions::BuildUri(identity, Endpoints::Delete)),
        &model);
    // Only the backend is told. The auth service keeps its credentials and cached token until the
    // caller sets others.
    co_return ApiResponseExtensions::PipeToSdkResponse(
        co_await requests->RequestAsync<EmptyResponse>(builder, true));
}

} // namespace

ApiCredentialService::ApiCredentialService(
    ApplicationType application, Platform platform, std::string version,
    Shared<IInternetReachabilityProvider> internetReachabilityProvider, ApiEnvironment environment,
    std::optional<ApiMapViewModel> defaultApiMap)
    : _applicationType(application), _platform(platform), _version(std::move(version)),
      _internetReachabilityProvider(std::move(internetReachabilityProvider)) {
    // The provider starts its balancer request while it is being constructed, so making the client
    // already causes traffic. A default map without a usable worker, or a malformed map setting,
    // throws from here.
    _apiMapProvider = Make<ApiClientSdk::ApiMapProvider>(true, _internetReachabilityProvider,
                                                         environment, std::move(defaultApiMap));
    // The version and the reachability provider are read from the members, since the parameters
    // were moved from in the initialiser list.
    _authService =
        Make<ApiClientSdk::AuthService>(_applicationType, _platform, _version, _apiMapProvider,
                                        true, _internetReachabilityProvider);
    // Built last, as it needs the auth service; the map provider has a request service of its own
    // without one.
    _requestService =
        Make<ApiClientSdk::RequestService>(_authService, true, _internetReachabilityProvider);
}

Task<Result<Shared<SignUpViewModel>, ApiError>>
ApiCredentialService::SignUpAsync(bool isTestUser, std::optional<std::string> deviceId) {
    // The device id goes out with the sign-up only; `SignUp` stores the new credentials without
    // it.
    return SignUp(_apiMapProvider, _authService, _requestService,
                  {.Scope = Constants::Credentials::Scope(),
                   .ApplicationType = _applicationType,
                   .Platform = _platform,
                   .Version = _version,
                   .DeviceId = std::move(deviceId),
                   .IsTestUser = isTestUser});
}

Task<Result<Shared<TokenViewModel>, ApiError>> ApiCredentialService::AuthorizeAsync(
    std::optional<std::string> login, std::optional<std::string> password, bool isTestUser,
    std::optional<std::string> deviceId, std::optional<std::string> grantType) {
    // `SetCredentialsAsync` is a plain function that stores its values at once, so they are in
    // place before `Authorize` starts. The `true` drops the cached token and requests a new one,
    // even if the old one had time left.
    return Authorize(_authService->SetCredentialsAsync(std::move(login), std::move(password),
                                                       isTestUser, true, std::move(deviceId),
                                                       std::move(grantType)));
}

Task<Result<Void, ApiError>>
ApiCredentialService::DeleteUserAsync(std::optional<std::string> appleRefreshToken) {
    return DeleteUser(_apiMapProvider, _requestService, std::move(appleRefreshToken));
}

// Keeps the two services but not the credential itself, so a per-area client can go on using them
// after the root is gone.
ApiClientServiceBase::ApiClientServiceBase(const Shared<IApiCredential>& credential) {
    // The cast finds the wider interface that `Create` hides behind `IApiCredential`; another
    // implementation of the narrow one is turned down here, before any member is set.
    const auto root = credential.As<IApiCredentialExtended>();
    if (!root) throw ArgumentError("The credential is no client root");
    _apiMapProvider = root->ApiMapProvider();
    _requestService = root->RequestService();
}

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::Credentials {

// Hands out the narrow interface, so the game sees the account calls and not the services behind
// them. Each call builds a separate root with its own token cache and its own map request, so
// clients that are to share a token need the same credential.
Shared<IApiCredential> Create(Corvane::Domain::Identity::ApplicationType application,
                              Corvane::Domain::Identity::Platform platform, std::string version,
                              Shared<IInternetReachabilityProvider> internetReachabilityProvider,
                              ApiEnvironment environment,
                              std::optional<ApiMapViewModel> defaultApiMap) {
    return Make<ApiCredentialService>(application, platform, std::move(version),
                                      std::move(internetReachabilityProvider), environment,
                                      std::move(defaultApiMap));
}

} // namespace ApiClientSdk::ClientServices::Credentials

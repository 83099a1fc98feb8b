#include "backend_client/auth/auth_service.h"

#include "backend_client/constants/credentials.h"
#include "backend_client/http/api_request_extensions.h"
#include "engine/platform/deployment_settings.h"

namespace ApiClientSdk {

std::string Constants::Credentials::Scope() {
    return Outside<DeploymentSettings>().BackendTokenScope;
}

struct AuthService::State : Object {
    SlotGate Semaphore;
    Corvane::Domain::Identity::ApplicationType Application =
        Corvane::Domain::Identity::ApplicationType::None;
    Corvane::Domain::Identity::Platform Device = Corvane::Domain::Identity::Platform::None;
    std::string Version;
    Shared<IApiMapProvider> ApiMapProvider;
    Shared<ApiHttpClient> ApiHttpClient;
    Shared<ApiRequestBuilder> RequestTokenBuilder;
    std::optional<std::string> Login;
    std::optional<std::string> Password;
    std::optional<std::string> GrantType;
    std::optional<std::string> DeviceId;
    bool IsTestUser = false;
    std::optional<Interfaces::TokenResult> Cached;
    DateTime ExpirationTime;
};

namespace {

using AuthState = AuthService::State;
using ApiResponseExtensions::ExceptionToString;

Interfaces::TokenResult TokenFailure(int code, const std::exception& e) {
    return Interfaces::TokenResult::CreateFailure({.Code = code, .Error = ExceptionToString(e)});
}

bool IsPassingFailure(const HttpResponseError& error) {
    return error.Code == CustomHttpErrorCodes::SocketError ||
           error.Code == CustomHttpErrorCodes::OperationCancelledError;
}

Task<Shared<ApiRequestBuilder>> CreateRequestTokenBuilder(Shared<AuthState> state) {
    const std::string identity = co_await state->ApiMapProvider->GetIdentityAsync();
    const Corvane::Domain::Identity::RequestTokenModel model{
        .Grant_Type = state->GrantType.value_or(Constants::Credentials::GrantType),
        .Login = state->Login,
        .Password = state->Password,
        .Scope = Constants::Credentials::Scope(),
        .ApplicationType = state->Application,
        .Platform = state->Device,
        .Version = state->Version,
        .DeviceId = state->DeviceId,
        .IsTestUser = state->IsTestUser};
    co_return ApiRequestExtensions::WithFormUrlEncodedContentModel(
        ApiRequestExtensions::CreateDefaultRequestBuilder(
            HttpMethod::Post, UriExtensions::BuildUri(identity, Endpoints::Token)),
        &model);
}

Task<Interfaces::TokenResult> RequestTokenAsync(Shared<AuthState> state, CancellationToken token) {
    try {
        if (!state->RequestTokenBuilder)
            state->RequestTokenBuilder = co_await CreateRequestTokenBuilder(state);
        const Shared<ApiRequestBuilder> builder = state->RequestTokenBuilder;
        const auto& log = ClientServices::Logging::Logger();
        log->LogRequest(*builder);
        const HttpResult sent = co_await state->ApiHttpClient->SendRequestAsync(builder, token);
        if (sent.IsFailure()) co_return Interfaces::TokenResult::CreateFailure(sent.Error());
        if (!sent.IsSuccess()) ThrowOutOfRange("response");
        const auto decoded =
            ApiResponseExtensions::DeserializeResponse<Shared<TokenViewModel>>(sent.Value());
        if (decoded.IsFailure()) co_return decoded;
        if (!decoded.IsSuccess()) ThrowOutOfRange("token");
        // Taken, an answer without a token would send every request without one, each refused,
        // for as long as a token serves; unreadable, it fails the login, which is tried again.
        if (!decoded.Value() || IsBlank(decoded.Value()->AccessToken.value_or("")))
            co_return Interfaces::TokenResult::CreateFailure(
                {.Code = CustomHttpErrorCodes::ParsingError,
                 .Error = "ParsingError: The token answer carries no token"});
        log->LogResponse(sent.Value().Status, builder->GetUrl(),
                         [&decoded] { return ToJsonText(decoded.Value()); });
        co_return decoded;
    } catch (const CancelledError& e) {
        co_return TokenFailure(CustomHttpErrorCodes::OperationCancelledError, e);
    } catch (const std::exception& e) {
        co_return TokenFailure(CustomHttpErrorCodes::GenericError, e);
    }
}

Task<Interfaces::TokenResult> GetToken(Shared<AuthState> state, CancellationToken token) {
    const SlotGate::Permit permit = co_await state->Semaphore.Enter(token);
    if (!permit) {
        co_return TokenFailure(CustomHttpErrorCodes::OperationCancelledError,
                               CancelledError("The wait for the token was cancelled"));
    }
    try {
        if (state->Cached && DateTime::UtcNow() < state->ExpirationTime) co_return *state->Cached;
        Interfaces::TokenResult result = co_await RequestTokenAsync(state, token);
        // A request that found no connection or was cancelled says nothing about the credentials:
        // kept, it would fail every request for half an hour after the connection is back.
        if (result.IsFailure() && IsPassingFailure(result.Error())) co_return result;
        state->Cached = std::move(result);
        state->ExpirationTime = DateTime::UtcNow() + AuthService::TokenExpirationTime;
        co_return *state->Cached;
    } catch (const std::exception& e) {
        // Cached, but the expiry stays, so the next call after it asks again.
        state->Cached = TokenFailure(CustomHttpErrorCodes::GenericError, e);
        co_return *state->Cached;
    }
}

Task<> SetToken(Shared<AuthState> state, Shared<TokenViewModel> model) {
    const SlotGate::Permit permit = co_await state->Semaphore.Enter();
    state->Cached = Interfaces::TokenResult::CreateSuccess(std::move(model));
    state->ExpirationTime = DateTime::UtcNow() + AuthService::TokenExpirationTime;
}

Task<> InvalidateToken(Shared<AuthState> state) {
    const SlotGate::Permit permit = co_await state->Semaphore.Enter();
    state->Cached.reset();
}

Task<Interfaces::TokenResult> SetCredentials(Shared<AuthState> state, bool forceRequestToken) {
    if (!forceRequestToken) co_return state->Cached.value_or(Interfaces::TokenResult());
    co_await InvalidateToken(state);
    co_return co_await GetToken(state, {});
}

} // namespace

AuthService::AuthService(ApplicationType applicationType, Platform platform, std::string version,
                         Shared<IApiMapProvider> apiMapProvider, bool isEngineClient,
                         Shared<IInternetReachabilityProvider> internetReachabilityProvider)
    : _state(Make<State>()) {
    _state->Application = applicationType;
    _state->Device = platform;
    _state->Version = std::move(version);
    _state->ApiMapProvider = std::move(apiMapProvider);
    _state->ApiHttpClient = ApiHttpClientExtensions::GetApiHttpClientFactory().CreateClient(
        isEngineClient, std::move(internetReachabilityProvider));
}

Task<TokenResult> AuthService::SetCredentialsAsync(std::optional<std::string> login,
                                                   std::optional<std::string> password,
                                                   bool isTestUser, bool forceRequestToken,
                                                   std::optional<std::string> deviceId,
                                                   std::optional<std::string> grantType) {
    // Stored at the call, so that the next token request is built from these values.
    _state->Login = std::move(login);
    _state->Password = std::move(password);
    _state->IsTestUser = isTestUser;
    _state->DeviceId = std::move(deviceId);
    _state->GrantType = std::move(grantType);
    _state->RequestTokenBuilder = nullptr;
    return SetCredentials(_state, forceRequestToken);
}

Task<> AuthService::SetTokenAsync(Shared<TokenViewModel> model) {
    return SetToken(_state, std::move(model));
}

Task<TokenResult> AuthService::GetTokenAsync(CancellationToken cancellationToken) {
    return GetToken(_state, std::move(cancellationToken));
}

Task<> AuthService::InvalidateTokenAsync() { return InvalidateToken(_state); }

} // namespace ApiClientSdk

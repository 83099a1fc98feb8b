#include "backend_client/auth/auth_service.h"

#include "backend_client/clients/endpoints.h"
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
    // The provider link that handed over the user of the cached token, and that user (0 when the
    // answer did not name one); absent while the token is the credentials' own.
    std::optional<Corvane::Domain::Identity::ChangeProviderAccountEditModel> HandOver;
    std::int64_t HandedOverUser = 0;
    // The cached token is one that a link handed over, though that link may be gone since (see
    // `KeepHandOverThroughAsync`); false once a token of the credentials' own user is taken.
    bool IsCachedHandedOver = false;
    std::function<void()> HandOverEnded;
    // See `SetLoginUsers`.
    std::function<std::int64_t(const std::string&)> UserOf;
    std::function<void(const std::string&, std::int64_t)> KeepUser;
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

bool HasToken(const Shared<TokenViewModel>& answer) {
    return answer && !IsBlank(answer->AccessToken.value_or(""));
}

// Sends the request of `builder` and reads the token it answers with. `refusal` looks at a token
// read: a failure it returns comes back in its place; a token it lets through is logged and comes
// back.
Task<Interfaces::TokenResult> SendForTokenAsync(
    Shared<AuthState> state, Shared<ApiRequestBuilder> builder, CancellationToken token,
    std::function<std::optional<Interfaces::TokenResult>(const Shared<TokenViewModel>&)> refusal) {
    const auto& log = ClientServices::Logging::Logger();
    log->LogRequest(*builder);
    const HttpResult sent = co_await state->ApiHttpClient->SendRequestAsync(builder, token);
    if (sent.IsFailure()) co_return Interfaces::TokenResult::CreateFailure(sent.Error());
    if (!sent.IsSuccess()) ThrowOutOfRange("response");
    const auto decoded =
        ApiResponseExtensions::DeserializeResponse<Shared<TokenViewModel>>(sent.Value());
    if (decoded.IsFailure()) co_return decoded;
    if (!decoded.IsSuccess()) ThrowOutOfRange("token");
    if (std::optional<Interfaces::TokenResult> refused = refusal(decoded.Value()))
        co_return std::move(*refused);
    log->LogResponse(sent.Value().Status, builder->GetUrl(),
                     [&decoded] { return ToJsonText(decoded.Value()); });
    co_return decoded;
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

// Whether a token answer for the credentials' own login names the user that the login is known
// to have; a login not known yet learns it from the answer.
bool IsOwnUser(const AuthState& state, const TokenViewModel& answer) {
    const std::string login = state.Login.value_or("");
    if (IsBlank(login) || answer.EncodedUserId == 0 || !state.UserOf) return true;
    const std::int64_t known = state.UserOf(login);
    if (known == 0 && state.KeepUser) state.KeepUser(login, answer.EncodedUserId);
    return known == 0 || known == answer.EncodedUserId;
}

Task<Interfaces::TokenResult> RequestTokenAsync(Shared<AuthState> state, CancellationToken token) {
    try {
        if (!state->RequestTokenBuilder)
            state->RequestTokenBuilder = co_await CreateRequestTokenBuilder(state);
        co_return co_await SendForTokenAsync(
            state, state->RequestTokenBuilder, token,
            [&state](
                const Shared<TokenViewModel>& answer) -> std::optional<Interfaces::TokenResult> {
                // Taken, an answer without a token would send every request without one, each
                // refused, for as long as a token serves; unreadable, it fails the login, which is
                // tried again. So does one that names another user than the login's own.
                if (!HasToken(answer))
                    return Interfaces::TokenResult::CreateFailure(
                        {.Code = CustomHttpErrorCodes::ParsingError,
                         .Error = "ParsingError: The token answer carries no token"});
                if (!IsOwnUser(*state, *answer)) {
                    ClientServices::Logging::Logger()->LogWarning(
                        Format("The token answer for the login {0} names the user {1}, not the "
                               "login's own; it is not taken",
                               state->Login.value_or(""), answer->EncodedUserId));
                    return Interfaces::TokenResult::CreateFailure(
                        {.Code = CustomHttpErrorCodes::ParsingError,
                         .Error = "ParsingError: The token answer names another user"});
                }
                return std::nullopt;
            });
    } catch (const CancelledError& e) {
        co_return TokenFailure(CustomHttpErrorCodes::OperationCancelledError, e);
    } catch (const std::exception& e) {
        co_return TokenFailure(CustomHttpErrorCodes::GenericError, e);
    }
}

constexpr int Unauthorized = 401;

// A token of the credentials' own user first, and with it the link again: the backend answers the
// link of a provider account that belongs to another user with that user's token. An answer
// without a token, or with another user's, means the link no longer hands that user over (it was
// unlinked elsewhere, or moved): taken, the requests would speak for a user whom the game does
// not play or keep the gems of, so the renewal fails instead and nothing is sent until the next
// login or link sets the user again.
Task<Interfaces::TokenResult> RenewHandOverAsync(Shared<AuthState> state, CancellationToken token) {
    const Corvane::Domain::Identity::ChangeProviderAccountEditModel link = *state->HandOver;
    const std::int64_t user = state->HandedOverUser;
    const Interfaces::TokenResult own = co_await RequestTokenAsync(state, token);
    if (!own.IsSuccess()) co_return own;
    try {
        const std::string identity = co_await state->ApiMapProvider->GetIdentityAsync();
        const Shared<ApiRequestBuilder> builder = ApiRequestExtensions::WithJsonContent(
            ApiRequestExtensions::CreateDefaultRequestBuilder(
                HttpMethod::Post,
                UriExtensions::BuildUri(identity, Endpoints::ProviderAccounts::Root)),
            Corvane::Domain::ToWireText(link));
        builder->SetToken(own.Value()->AccessToken);
        co_return co_await SendForTokenAsync(
            state, builder, token,
            [&state,
             user](const Shared<TokenViewModel>& handed) -> std::optional<Interfaces::TokenResult> {
                if (HasToken(handed) && (user == 0 || handed->EncodedUserId == user))
                    return std::nullopt;
                ClientServices::Logging::Logger()->LogWarning(
                    Format("The provider link no longer hands over the user {0}; the token is "
                           "not renewed",
                           user));
                if (state->HandOverEnded) state->HandOverEnded();
                return Interfaces::TokenResult::CreateFailure(
                    {.Code = Unauthorized,
                     .Error = "The provider link no longer hands over the user of the requests"});
            });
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
        const bool isThroughLink = state->HandOver.has_value();
        Interfaces::TokenResult result = isThroughLink ? co_await RenewHandOverAsync(state, token)
                                                       : co_await RequestTokenAsync(state, token);
        // A request that found no connection or was cancelled says nothing about the credentials:
        // kept, it would fail every request for half an hour after the connection is back.
        if (result.IsFailure() && IsPassingFailure(result.Error())) co_return result;
        if (!isThroughLink) {
            state->IsCachedHandedOver = false;
            state->HandedOverUser = 0;
        }
        state->Cached = std::move(result);
        state->ExpirationTime = DateTime::UtcNow() + AuthService::TokenExpirationTime;
        co_return *state->Cached;
    } catch (const std::exception& e) {
        // Cached, but the expiry stays, so the next call after it asks again.
        state->Cached = TokenFailure(CustomHttpErrorCodes::GenericError, e);
        co_return *state->Cached;
    }
}

// Without a link, the token is the credentials' own user's (a sign-up's first, or one that an
// unlink brought), and is renewed with them.
Task<> SetToken(Shared<AuthState> state, Shared<TokenViewModel> model,
                std::optional<Corvane::Domain::Identity::ChangeProviderAccountEditModel> link) {
    const SlotGate::Permit permit = co_await state->Semaphore.Enter();
    // A token of the credentials' own user, a sign-up's first among them, says whose the login is.
    if (!link && model) IsOwnUser(*state, *model);
    state->HandedOverUser = link && model ? model->EncodedUserId : 0;
    state->IsCachedHandedOver = link.has_value();
    state->HandOver = std::move(link);
    state->Cached = Interfaces::TokenResult::CreateSuccess(std::move(model));
    state->ExpirationTime = DateTime::UtcNow() + AuthService::TokenExpirationTime;
}

Task<> ForgetHandOver(Shared<AuthState> state, Corvane::Domain::Identity::ProviderAccountType type,
                      std::string providerId) {
    const SlotGate::Permit permit = co_await state->Semaphore.Enter();
    if (!state->HandOver || state->HandOver->Type != type ||
        state->HandOver->ProviderId.value_or("") != providerId)
        co_return;
    // The cached token still speaks for the user handed over, until it runs out.
    state->HandOver.reset();
}

Task<> KeepHandOverThrough(Shared<AuthState> state,
                           Corvane::Domain::Identity::ChangeProviderAccountEditModel link) {
    const SlotGate::Permit permit = co_await state->Semaphore.Enter();
    if (state->HandOver || !state->IsCachedHandedOver) co_return;
    state->HandOver = std::move(link);
}

Task<bool> IsRenewedThrough(Shared<AuthState> state,
                            Corvane::Domain::Identity::ProviderAccountType type,
                            std::string providerId) {
    const SlotGate::Permit permit = co_await state->Semaphore.Enter();
    co_return state->HandOver && state->HandOver->Type == type &&
        state->HandOver->ProviderId.value_or("") == providerId;
}

Task<> InvalidateToken(Shared<AuthState> state) {
    const SlotGate::Permit permit = co_await state->Semaphore.Enter();
    state->Cached.reset();
}

Task<> ForgetRefusedToken(Shared<AuthState> state, std::string accessToken) {
    const SlotGate::Permit permit = co_await state->Semaphore.Enter();
    const bool isCached = state->Cached && state->Cached->IsSuccess() && state->Cached->Value() &&
                          state->Cached->Value()->AccessToken == accessToken;
    if (isCached) state->Cached.reset();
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
    // The credentials' own user is the one the requests speak for from the next token on.
    _state->HandOver.reset();
    _state->HandedOverUser = 0;
    _state->IsCachedHandedOver = false;
    return SetCredentials(_state, forceRequestToken);
}

Task<> AuthService::SetTokenAsync(Shared<TokenViewModel> model) {
    return SetToken(_state, std::move(model), std::nullopt);
}

Task<> AuthService::SetHandedOverTokenAsync(Shared<TokenViewModel> model,
                                            ChangeProviderAccountEditModel link) {
    return SetToken(_state, std::move(model), std::move(link));
}

Task<> AuthService::ForgetHandOverAsync(ProviderAccountType type, std::string providerId) {
    return ForgetHandOver(_state, type, std::move(providerId));
}

Task<> AuthService::KeepHandOverThroughAsync(ChangeProviderAccountEditModel link) {
    return KeepHandOverThrough(_state, std::move(link));
}

Task<bool> AuthService::IsRenewedThroughAsync(ProviderAccountType type, std::string providerId) {
    return IsRenewedThrough(_state, type, std::move(providerId));
}

void AuthService::SetHandOverEndedCallback(std::function<void()> callback) {
    _state->HandOverEnded = std::move(callback);
}

void AuthService::SetLoginUsers(
    std::function<std::int64_t(const std::string& login)> userOf,
    std::function<void(const std::string& login, std::int64_t user)> keep) {
    _state->UserOf = std::move(userOf);
    _state->KeepUser = std::move(keep);
}

Task<TokenResult> AuthService::GetTokenAsync(CancellationToken cancellationToken) {
    return GetToken(_state, std::move(cancellationToken));
}

Task<> AuthService::InvalidateTokenAsync() { return InvalidateToken(_state); }

Task<> AuthService::ForgetRefusedTokenAsync(std::string accessToken) {
    return ForgetRefusedToken(_state, std::move(accessToken));
}

} // namespace ApiClientSdk

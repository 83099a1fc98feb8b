/*
 * Carries a backend call through the token source, the log and the HTTP client, and tries it a
 * second time after a 401. `SendAsync` hands the service's parts to `Request`, which leaves each
 * attempt to `RequestOnce`. Both attempts share one builder, so the token that the first attempt
 * set on it is the one `Request` reports as refused.
 */
#include "backend_client/requests/request_service.h"

namespace ApiClientSdk {

namespace {

constexpr int Unauthorized = 401;

const Shared<LoggerService>& Log() { return ClientServices::Logging::Logger(); }

// Throws and catches the real exception, so that the logged text has the same type name and
// message as one that reaches a caller.
std::string OutOfRangeText(std::string_view argument) {
    try {
        ThrowOutOfRange(argument);
    } catch (const std::exception& e) {
        return ApiResponseExtensions::ExceptionToString(e);
    }
}

} // namespace

namespace RequestLog {

void PrintError(const Shared<ApiRequestBuilder>& requestBuilder, bool needAuth,
                const HttpResponseError& error) {
    Log()->LogError(Format("Request error:\nRequest: {0}\nNeedAuth = {1}\nError = {2}",
                           requestBuilder->ToString(), needAuth, error.ToString()),
                    HttpRequestContext{requestBuilder, needAuth, error});
}

// `writeJson` is passed on uncalled, so the JSON is built only if the logger asks for it.
// `DecodeAnswer` passes a function that refers to its local answer, so it must not be kept beyond
// that answer.
void PrintAnswer(int statusCode, const std::string& url,
                 const std::function<std::string()>& writeJson) {
    Log()->LogResponse(statusCode, url, writeJson);
}

HttpResponseError OutOfRangeFailure(std::string_view argument) {
    return {.Code = CustomHttpErrorCodes::GenericError, .Error = OutOfRangeText(argument)};
}

} // namespace RequestLog

RequestService::RequestService(Shared<IAuthService> authService, bool isEngineClient,
                               Shared<IInternetReachabilityProvider> internetReachabilityProvider)
    : _apiHttpClient(ApiHttpClientExtensions::GetApiHttpClientFactory().CreateClient(
          isEngineClient, std::move(internetReachabilityProvider))),
      _authService(std::move(authService)) {}

Task<HttpResult> RequestService::SendAsync(Shared<ApiRequestBuilder> requestBuilder, bool needAuth,
                                           CancellationToken cancellationToken) {
    return Request(_apiHttpClient, _authService, std::move(requestBuilder), needAuth,
                   std::move(cancellationToken));
}

// Static, with shared pointers taken by value, so that a running call keeps the client and the
// token source alive even if the service is destroyed first.
Task<HttpResult> RequestService::Request(Shared<ApiHttpClient> client, Shared<IAuthService> auth,
                                         Shared<ApiRequestBuilder> builder, bool needAuth,
                                         CancellationToken token) {
    HttpResult result = co_await RequestOnce(client, auth, builder, needAuth, token);
    // A token that the backend no longer takes gets one more try, with a new one: the cache would
    // hand out the refused token again until it runs out by the device's clock, and every request
    // would fail until then.
    if (result.IsFailure() && needAuth && result.Error().Code == Unauthorized) {
        // A 401 from fetching the token also arrives here; if the builder holds no token then,
        // there is nothing to forget. The second result is returned without another check for 401,
        // which limits a call to two attempts.
        if (builder->GetToken()) co_await auth->ForgetRefusedTokenAsync(*builder->GetToken());
        co_return co_await RequestOnce(client, auth, builder, needAuth, token);
    }
    if (!result.IsSuccess() && !result.IsFailure()) ThrowOutOfRange("response");
    co_return result;
}

Task<HttpResult> RequestService::RequestOnce(Shared<ApiHttpClient> client,
                                             Shared<IAuthService> auth,
                                             Shared<ApiRequestBuilder> builder, bool needAuth,
                                             CancellationToken token) {
    if (needAuth) {
        if (!auth) throw StateError("This request service has no token source");
        const Interfaces::TokenResult tokenResult = co_await auth->GetTokenAsync(token);
        if (tokenResult.IsFailure()) {
            RequestLog::PrintError(builder, true, tokenResult.Error());
            // Without a token the request itself never goes.
            HttpResponseError unsent = tokenResult.Error();
            // `ToApiError` copies this flag, so a caller can tell a request that never left from
            // one that the backend may have handled.
            unsent.IsNotSent = true;
            co_return HttpResult::CreateFailure(std::move(unsent));
        }
        if (tokenResult.IsSuccess()) {
            // On the second attempt this replaces the refused token, since the builder is the same
            // object.
            builder->SetToken(tokenResult.Value() ? tokenResult.Value()->AccessToken
                                                  : std::nullopt);
        } else {
            Log()->LogCritical("SendRequestAsync: " + OutOfRangeText("tokenResult"));
        }
    }
    // Logged after the token step, so a call that stops for want of a token leaves an error entry
    // but no request entry. A repeated call is logged twice.
    Log()->LogRequest(*builder);
    HttpResult sent = co_await client->SendRequestAsync(builder, token);
    if (sent.IsFailure()) RequestLog::PrintError(builder, needAuth, sent.Error());
    co_return sent;
}

} // namespace ApiClientSdk

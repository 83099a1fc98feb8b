#include "backend_client/http/api_http_client.h"

#include "backend_client/results/api_response_extensions.h"
#include "engine/async/waits.h"
#include "engine/base/process.h"

namespace ApiClientSdk {

namespace {

using ApiResponseExtensions::ExceptionToString;

constexpr const char* AuthorizationHeader = "Authorization";

// A backend that takes the connection and never answers, or answers a byte at a time, would hold
// the one-request gate, and every call queued behind it, for good. The deadline counts the wait
// for the gate too, and ends the request as the stack's own time-out does.
constexpr float RequestDeadlineSeconds = 30;

// Stops the deadline's clock once the request has ended, however it ended.
struct DeadlineTimer {
    ~DeadlineTimer() { Timer.Stop(); }
    RoutineHandle Timer;
};

HttpResult TransportFailure(int code, const std::exception& e, bool isNotSent) {
    return HttpResult::CreateFailure(
        {.Code = code, .Error = ExceptionToString(e), .IsNotSent = isNotSent});
}

void Authorize(const ApiRequestBuilder& builder, HttpRequest& request) {
    if (builder.IsBearerToken())
        request.Headers.Set(AuthorizationHeader, "Bearer " + *builder.GetToken());
    if (builder.IsBasicAuth())
        request.Headers.Set(AuthorizationHeader, "Basic " + builder.GetBasicAuth());
}

HttpResult ToResult(HttpResponse response) {
    switch (response.Outcome) {
    case HttpOutcome::Cancelled:
    case HttpOutcome::TimedOut:
        return TransportFailure(CustomHttpErrorCodes::OperationCancelledError,
                                CancelledError(response.Error), response.IsNotSent);
    case HttpOutcome::Failed:
    case HttpOutcome::Unwritable:
        return TransportFailure(CustomHttpErrorCodes::SocketError,
                                HttpRequestException(response.Error), response.IsNotSent);
    case HttpOutcome::Answered: break;
    }
    if (response.IsSuccess()) return HttpResult::CreateSuccess(std::move(response));
    return HttpResult::CreateFailure({.Code = response.Status, .Content = response.Body});
}

} // namespace

ApiHttpClient::ApiHttpClient(IHttpClient& httpClient,
                             Shared<IInternetReachabilityProvider> internetReachabilityProvider)
    : _internetReachabilityProvider(std::move(internetReachabilityProvider)),
      _httpClient(&httpClient) {}

Task<HttpResult> ApiHttpClient::SendRequestAsync(Shared<ApiRequestBuilder> requestBuilder,
                                                 CancellationToken cancellationToken) {
    return Send(Pin(this), std::move(requestBuilder), std::move(cancellationToken));
}

Task<HttpResult> ApiHttpClient::Send(Shared<ApiHttpClient> self, Shared<ApiRequestBuilder> builder,
                                     CancellationToken token) {
    if (!self->_internetReachabilityProvider->HasInternet())
        co_return TransportFailure(CustomHttpErrorCodes::SocketError,
                                   HttpRequestException("There is no internet connection"), true);
    const CancellationToken bounded;
    const Action<> cancel{Owner::Everlasting(), [bounded] { bounded.Cancel(); }};
    token.OnCancelled(cancel);
    const DeadlineTimer deadline{Run(self, CallAfter(RealSeconds(RequestDeadlineSeconds), cancel))};
    // Until the stack has the request, whatever ends it ends it unsent.
    bool isHandedOver = false;
    try {
        const SlotGate::Permit permit = co_await self->_semaphore.Enter(bounded);
        if (!permit) throw CancelledError("The request was cancelled while it waited its turn");
        HttpRequest request = builder->Build();
        // The stack's own clock as well, for a request that the game's clock does not reach.
        request.Timeout = TimeSpan::FromSeconds(static_cast<double>(RequestDeadlineSeconds));
        Authorize(*builder, request);
        isHandedOver = true;
        co_return ToResult(co_await self->_httpClient->Send(std::move(request), bounded));
    } catch (const CancelledError& e) {
        co_return TransportFailure(CustomHttpErrorCodes::OperationCancelledError, e, !isHandedOver);
    } catch (const std::exception& e) {
        co_return TransportFailure(CustomHttpErrorCodes::GenericError, e, !isHandedOver);
    }
}

Shared<ApiHttpClient> ApiHttpClientFactory::CreateClient(
    bool, Shared<IInternetReachabilityProvider> internetReachabilityProvider) {
    return Make<ApiHttpClient>(Outside<IHttpClient>(), std::move(internetReachabilityProvider));
}

namespace ApiHttpClientExtensions {

namespace {
struct ApiHttpClientExtensionsState {
    ApiHttpClientFactory ApiHttpClientFactory;
};
} // namespace

IApiHttpClientFactory& GetApiHttpClientFactory() {
    return Global<ApiHttpClientExtensionsState>().ApiHttpClientFactory;
}

} // namespace ApiHttpClientExtensions

} // namespace ApiClientSdk

// The pipeline of every backend call: the bearer token when the request needs one, the log, the
// transport, the decoding of the answer, and one repeat when the backend refused the token.
#pragma once

#include "backend_client/auth/i_auth_service.h"
#include "backend_client/http/api_http_client.h"
#include "backend_client/logging/logger_service.h"
#include "backend_client/results/api_response_extensions.h"
#include "engine/data/codec.h"

namespace ApiClientSdk {

using Interfaces::IAuthService;

// The error object of every request-error log entry.
struct HttpRequestContext {
    Shared<ApiRequestBuilder> Request;
    bool NeedAuth = false;
    HttpResponseError Error;
};

namespace RequestLog {
// "Request error:" with the request, whether it needed the token, and the error.
void PrintError(const Shared<ApiRequestBuilder>& requestBuilder, bool needAuth,
                const HttpResponseError& error);
void PrintAnswer(int statusCode, const std::string& url,
                 const std::function<std::string()>& writeJson);
// The 901 failure for a result that is neither a success nor a failure.
HttpResponseError OutOfRangeFailure(std::string_view argument);
} // namespace RequestLog

namespace Detail {

inline constexpr int NoContent = 204;

template <class T>
Task<Result<T, HttpResponseError>> DecodeAnswer(Task<HttpResult> sending,
                                                Shared<ApiRequestBuilder> builder, bool needAuth) {
    using Answer = Result<T, HttpResponseError>;
    const HttpResult sent = co_await sending;
    if (sent.IsFailure()) co_return Answer::CreateFailure(sent.Error());
    if (!sent.IsSuccess())
        co_return Answer::CreateFailure(RequestLog::OutOfRangeFailure("response"));
    Answer answer = sent.Value().Status == NoContent || std::same_as<T, EmptyResponse>
                        ? Answer::CreateSuccess(T{})
                        : ApiResponseExtensions::DeserializeResponse<T>(sent.Value());
    if (!answer.IsSuccess() && !answer.IsFailure())
        answer = Answer::CreateFailure(RequestLog::OutOfRangeFailure("model"));
    if (answer.IsFailure()) {
        RequestLog::PrintError(builder, needAuth, answer.Error());
    } else {
        RequestLog::PrintAnswer(sent.Value().Status, builder->GetUrl(), [&answer] {
            return "{\"Value\":" + ToJsonText(answer.Value()) +
                   ",\"Error\":" + ToJsonText(answer.Error()) + "}";
        });
    }
    co_return answer;
}

} // namespace Detail

class IRequestService {
public:
    virtual ~IRequestService() = default;

    // Everything up to the answer, repeat included, without decoding it.
    virtual Task<HttpResult> SendAsync(Shared<ApiRequestBuilder> requestBuilder, bool needAuth,
                                       CancellationToken cancellationToken) = 0;

    // T is the answer's record (best held as `Shared<Record>`, so that an empty answer carries
    // none), a list, `int`, `DateTime`, or `EmptyResponse` for an answer that is never read.
    template <class T>
    Task<Result<T, HttpResponseError>>
    RequestAsync(Shared<ApiRequestBuilder> requestBuilder, bool needAuth,
                 std::optional<CancellationToken> cancellationToken = std::nullopt) {
        return Detail::DecodeAnswer<T>(
            SendAsync(requestBuilder, needAuth, cancellationToken.value_or(CancellationToken())),
            requestBuilder, needAuth);
    }
};

class RequestService final : public Object, public IRequestService {
public:
    // Without a token source it sends only requests that need no token.
    RequestService(Shared<IAuthService> authService, bool isEngineClient,
                   Shared<IInternetReachabilityProvider> internetReachabilityProvider);

    Task<HttpResult> SendAsync(Shared<ApiRequestBuilder> requestBuilder, bool needAuth,
                               CancellationToken cancellationToken) override;

private:
    static Task<HttpResult> RequestOnce(Shared<ApiHttpClient> client, Shared<IAuthService> auth,
                                        Shared<ApiRequestBuilder> builder, bool needAuth,
                                        CancellationToken token);
    static Task<HttpResult> Request(Shared<ApiHttpClient> client, Shared<IAuthService> auth,
                                    Shared<ApiRequestBuilder> builder, bool needAuth,
                                    CancellationToken token);

    Shared<ApiHttpClient> _apiHttpClient;
    Shared<IAuthService> _authService;
};

} // namespace ApiClientSdk

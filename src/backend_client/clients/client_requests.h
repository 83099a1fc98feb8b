// What every per-area client does with one call: await its host's address, form the request, send
// it through the root's request service and hand back the answer as a result. A client adds only
// its host, method, path, what it sends and how the answer maps.
#pragma once

#include "backend_client/auth/api_credential_service.h"
#include "backend_client/clients/endpoints.h"
#include "backend_client/http/api_request_extensions.h"
#include "backend_client/records/worker.h"

namespace ApiClientSdk {

// The task of every client operation.
template <class T> using ApiTask = Task<Result<T, ApiError>>;
// Every operation takes one last; none means the request can only end by itself.
using OptionalCancellation = std::optional<CancellationToken>;

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientRequests {

// The entry of the API map whose address an operation awaits before each request.
enum class ApiHost { Worker, Master, Identity };

struct RequestPlan {
    ApiHost Host = ApiHost::Worker;
    HttpMethod Method = HttpMethod::Get;
    // With its placeholders filled.
    std::string Path;
    Map<std::string, std::string> Query;
    std::optional<std::string> Json;
    std::optional<List<std::pair<std::string, std::string>>> Form;
    bool NeedAuth = true;
    // The JSON body may carry a secret, so the log names only its kind.
    bool IsContentSecret = false;
};

// The most bytes that an answer of each kind can need, far above what it holds in play: a longer
// one fails as unreadable before it is decoded or kept, as a cut one does. A record of a few fields
// (a balance, a token, a version, the time, the attributes, an empty answer) takes the builder's
// own bound.
template <class TAnswer> inline constexpr std::int64_t MostAnswerBytes = MostRecordAnswerBytes;
// A bucket is a few dozen players, a season's board a hundred.
template <>
inline constexpr std::int64_t
    MostAnswerBytes<Shared<Corvane::Domain::Worker::EventLeaderboardViewModel<>>> = 1 << 20;
template <>
inline constexpr std::int64_t
    MostAnswerBytes<Shared<Corvane::Domain::Worker::GameEventSeasonLeaderboardViewModel>> = 1 << 20;
// Some thousands of mails, of which the game reads the moderation notices.
template <>
inline constexpr std::int64_t MostAnswerBytes<List<Corvane::Domain::Worker::Mail>> = 1 << 20;
// Other lists (configurations, guilds) hold some hundreds of entries.
template <class T> inline constexpr std::int64_t MostAnswerBytes<List<T>> = 1 << 20;
// The cloud copy: a whole save, a few hundred kilobytes after years of play, and its statistics.
template <>
inline constexpr std::int64_t
    MostAnswerBytes<Shared<Corvane::Domain::Worker::PlayerProgressViewModel>> = 8 << 20;

Task<std::string> AddressOf(Shared<IApiMapProvider> map, ApiHost host);
Shared<ApiRequestBuilder> BuildRequest(const std::string& address, const RequestPlan& plan);

template <class TAnswer>
Task<Result<TAnswer, HttpResponseError>> Exchange(Shared<IApiMapProvider> map,
                                                  Shared<IRequestService> requests,
                                                  RequestPlan plan, OptionalCancellation token) {
    const std::string address = co_await AddressOf(map, plan.Host);
    const Shared<ApiRequestBuilder> builder = BuildRequest(address, plan);
    builder->SetMostAnswerBytes(MostAnswerBytes<TAnswer>);
    co_return co_await requests->RequestAsync<TAnswer>(builder, plan.NeedAuth, std::move(token));
}

template <class TAnswer>
Task<Result<TAnswer, HttpResponseError>> Exchange(const ApiClientServiceBase& client,
                                                  RequestPlan plan, OptionalCancellation token) {
    return Exchange<TAnswer>(client.ApiMapProvider(), client.RequestService(), std::move(plan),
                             std::move(token));
}

// The answer's record as it came, or the failure as the client's error.
template <class TAnswer>
ApiTask<TAnswer> Unchanged(Task<Result<TAnswer, HttpResponseError>> exchange) {
    co_return ApiResponseExtensions::PipeToSdkResponse(co_await exchange);
}

// The one `Void` for any success.
ApiTask<Void> NoRecord(Task<Result<EmptyResponse, HttpResponseError>> exchange);

// The same as an answer that is not read.
template <class TAnswer>
Task<Result<EmptyResponse, HttpResponseError>>
Unread(Task<Result<TAnswer, HttpResponseError>> exchange) {
    const auto result = co_await exchange;
    co_return ErrorPipeExtensions::PipeTo(result, [](const TAnswer&) { return EmptyResponse{}; });
}

// A record as the JSON body.
template <class T> std::string JsonOf(const T& record) {
    return Corvane::Domain::ToWireText(record);
}

// Round-trip text of a time: seven fraction digits, then "Z" for UTC, the offset for local time
// and nothing for a time of no kind.
std::string RoundTripText(DateTime time);
// The shortest text that reads back as the same number, with a decimal point whatever the
// device's language.
std::string InvariantText(float value);

// The path with "{name}" replaced by the value's text.
template <class T>
std::string WithParam(std::string_view path, std::string_view name, const T& value) {
    return UriExtensions::SetParam(path, name, value, true);
}

} // namespace ApiClientSdk::ClientRequests

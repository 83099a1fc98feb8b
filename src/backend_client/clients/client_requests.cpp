/*
 * Turns a `RequestPlan` into a request in two steps, which `Exchange` runs in order: the address
 * of the plan's host is awaited, then the builder is formed from it. The remaining functions shape
 * answers and write times and numbers as text for a request.
 */
#include "backend_client/clients/client_requests.h"

#include <fmt/format.h>

namespace ApiClientSdk::ClientRequests {

using namespace ApiRequestExtensions;

Task<std::string> AddressOf(Shared<IApiMapProvider> map, ApiHost host) {
    switch (host) {
    case ApiHost::Master: co_return co_await map->GetMasterAsync();
    case ApiHost::Identity: co_return co_await map->GetIdentityAsync();
    case ApiHost::Worker: break;
    }
    // `Worker` leaves the switch and ends here, so every path returns an address.
    co_return co_await map->GetWorkerAsync();
}

Shared<ApiRequestBuilder> BuildRequest(const std::string& address, const RequestPlan& plan) {
    Shared<ApiRequestBuilder> builder =
        CreateDefaultRequestBuilder(plan.Method, UriExtensions::BuildUri(address, plan.Path));
    if (!plan.Query.IsEmpty()) builder = WithQueryParams(builder, plan.Query);
    if (plan.Json) builder = WithJsonContent(builder, plan.Json);
    // Must follow the line that attaches the JSON, as it applies to the builder that holds the
    // body.
    if (plan.Json && plan.IsContentSecret) builder->HideContentInLog();
    if (plan.Form) builder = WithFormUrlEncodedContent(builder, *plan.Form);
    return builder;
}

ApiTask<Void> NoRecord(Task<Result<EmptyResponse, HttpResponseError>> exchange) {
    co_return ApiResponseExtensions::PipeToSdkResponse(co_await exchange);
}

std::string RoundTripText(DateTime time) {
    const std::string text = time.ToString("yyyy-MM-ddTHH:mm:ss.fffffff");
    switch (time.Kind()) {
    case DateTimeKind::Utc: return text + "Z";
    case DateTimeKind::Local: {
        // The shortest form ends in the same offset.
        const std::string shortest = time.ToIso8601();
        // An offset takes six characters: from a text ending in "10:00:00+02:00" this keeps
        // "+02:00".
        return text + shortest.substr(shortest.size() - 6);
    }
    case DateTimeKind::Unspecified: break;
    }
    return text;
}

// Without a locale option the format ignores the device's language, so a half is "0.5" and not
// "0,5".
std::string InvariantText(float value) { return fmt::format("{}", value); }

} // namespace ApiClientSdk::ClientRequests

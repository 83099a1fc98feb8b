// The one place where the client sends a request: refuses at once without a connection, lets one
// request of its own through at a time, adds the Authorization header, ends a request that has not
// been answered within its deadline, and turns whatever happens into a result. Nothing leaves it as
// an exception. Runs on the main thread, like the rest of the client; the exchange itself happens
// on the network threads.
#pragma once

#include "backend_client/http/api_request_builder.h"
#include "backend_client/http/slot_gate.h"
#include "backend_client/results/errors.h"
#include "backend_client/results/result.h"

namespace ApiClientSdk {

// Supplied by the application, and asked before every request.
class IInternetReachabilityProvider {
public:
    virtual ~IInternetReachabilityProvider() = default;
    virtual bool HasInternet() const = 0;
};

using HttpResult = Result<HttpResponse, HttpResponseError>;

class ApiHttpClient : public Object {
public:
    ApiHttpClient(IHttpClient& httpClient,
                  Shared<IInternetReachabilityProvider> internetReachabilityProvider);

    // A success for a status from 200 to 299, a failure for any other status or trouble.
    Task<HttpResult> SendRequestAsync(Shared<ApiRequestBuilder> requestBuilder,
                                      CancellationToken cancellationToken = {});

    IHttpClient& HttpClient() const { return *_httpClient; }

private:
    static Task<HttpResult> Send(Shared<ApiHttpClient> self, Shared<ApiRequestBuilder> builder,
                                 CancellationToken token);

    SlotGate _semaphore;
    Shared<IInternetReachabilityProvider> _internetReachabilityProvider;
    IHttpClient* _httpClient;
};

class IApiHttpClientFactory {
public:
    virtual ~IApiHttpClientFactory() = default;
    virtual Shared<ApiHttpClient>
    CreateClient(bool isEngineClient,
                 Shared<IInternetReachabilityProvider> internetReachabilityProvider) = 0;
};

// Every transport uses the host's HTTP client, which validates server certificates; the flag
// only matters where a platform tells a shared handler from one of the transport's own.
class ApiHttpClientFactory final : public IApiHttpClientFactory {
public:
    Shared<ApiHttpClient>
    CreateClient(bool isEngineClient,
                 Shared<IInternetReachabilityProvider> internetReachabilityProvider) override;
};

namespace ApiHttpClientExtensions {
// The process-wide factory, which makes every transport of the client.
IApiHttpClientFactory& GetApiHttpClientFactory();
} // namespace ApiHttpClientExtensions

} // namespace ApiClientSdk

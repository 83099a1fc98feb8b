// HTTP through libcurl, one thread to a request.
#pragma once

#include "engine/platform/network.h"

namespace Host {

using namespace Engine;

class NetworkThreads;

class HttpClient final : public IHttpClient {
public:
    explicit HttpClient(std::shared_ptr<NetworkThreads> threads) : _threads(std::move(threads)) {}

    Task<HttpResponse> Send(HttpRequest request, CancellationToken token) override;

private:
    std::shared_ptr<NetworkThreads> _threads;
};

} // namespace Host

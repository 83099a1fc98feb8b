// One HTTP request, carried out on the calling thread.
#pragma once

#include "engine/platform/network.h"

#include <stop_token>

namespace Host {

using namespace Engine;

HttpResponse PerformHttp(const HttpRequest& request, const std::stop_token& stop,
                         const std::function<void(float, std::int64_t)>& reportProgress);

// `isNotSent` when the request was cancelled before its transfer began.
HttpResponse CancelledResponse(bool isNotSent);

} // namespace Host

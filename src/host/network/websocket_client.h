// Websockets whose events arrive on the main thread.
#pragma once

#include "engine/platform/network.h"

namespace Host {

using namespace Engine;

class NetworkThreads;

class WebSocketClient final : public IWebSocketClient {
public:
    explicit WebSocketClient(std::shared_ptr<NetworkThreads> threads)
        : _threads(std::move(threads)) {}

    Shared<WebSocket> Create(std::string url) override;

private:
    std::shared_ptr<NetworkThreads> _threads;
};

} // namespace Host

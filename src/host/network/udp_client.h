// One datagram out and one back, on a network thread.
#pragma once

#include "engine/platform/network.h"

namespace Host {

using namespace Engine;

class NetworkThreads;

class UdpClient final : public IUdpClient {
public:
    explicit UdpClient(std::shared_ptr<NetworkThreads> threads) : _threads(std::move(threads)) {}

    Task<std::optional<std::string>> Exchange(std::string host, int port, std::string datagram,
                                              TimeSpan timeout) override;

private:
    std::shared_ptr<NetworkThreads> _threads;
};

} // namespace Host

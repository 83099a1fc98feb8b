/*
 * Sends one datagram and waits for one answer on a network thread, then posts the result to the
 * main thread, where Exchange resumes. A failed lookup or send, a timeout and a stop all give an
 * empty optional.
 */
#include "host/network/udp_client.h"

#include "host/descriptor.h"
#include "host/network/network_threads.h"
#include "host/network/pending_call.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

namespace Host {

namespace {

using Datagram = std::optional<std::string>;
using UdpCall = PendingCall<Datagram>;

constexpr std::size_t MaxDatagramSize = 65'535;
constexpr int StopCheckMilliseconds = 20;

Datagram AwaitDatagram(const Descriptor& peer, TimeSpan timeout, const std::stop_token& stop) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + duration<double>(timeout.TotalSeconds());
    pollfd readable{peer.Number(), POLLIN};
    // Waiting in slices of 20 ms lets a stop or the deadline be noticed soon, though the wait may
    // overrun the timeout by about a slice. A poll that fails counts as nothing received yet.
    while (poll(&readable, 1, StopCheckMilliseconds) <= 0) {
        if (stop.stop_requested() || steady_clock::now() >= deadline) return std::nullopt;
    }
    std::string answer(MaxDatagramSize, '\0');
    const ssize_t size = recv(peer.Number(), answer.data(), answer.size(), MSG_DONTWAIT);
    // A datagram without content has size 0 and gives an empty string, which differs from no
    // answer.
    return size < 0 ? Datagram() : answer.substr(0, size);
}

Datagram ExchangeDatagram(const std::string& host, int port, const std::string& datagram,
                          TimeSpan timeout, const std::stop_token& stop) {
    const addrinfo wanted{.ai_socktype = SOCK_DGRAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &found) != 0) return {};
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, freeaddrinfo);

    // Addresses are tried in the resolver's order until one takes the datagram. Only that one is
    // waited on: if it stays silent, the next is not tried.
    for (const addrinfo* address = found; address; address = address->ai_next) {
        // A connected socket takes datagrams from that peer only.
        const Descriptor peer(socket(address->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        if (peer && connect(peer.Number(), address->ai_addr, address->ai_addrlen) == 0 &&
            send(peer.Number(), datagram.data(), datagram.size(), 0) >= 0) {
            return AwaitDatagram(peer, timeout, stop);
        }
    }
    return std::nullopt;
}

} // namespace

Task<Datagram> UdpClient::Exchange(std::string host, int port, std::string datagram,
                                   TimeSpan timeout) {
    UdpCall call;
    // The job copies all it uses because it can outlive the routine. When the routine ends early,
    // `call` requests the stop and the handle keeps the late result from reaching it.
    call.Stop = _threads->Start([=, main = MainThread::Current(),
                                 handle = Handle<UdpCall>(&call)](const std::stop_token& stop) {
        UdpCall::PostResult(main, handle, ExchangeDatagram(host, port, datagram, timeout, stop));
    });
    co_return co_await call.Done.Result();
}

} // namespace Host

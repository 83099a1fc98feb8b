/*
 * Opens a listener on a loopback port that the system picks, then serves one client on a thread of
 * its own until it says "bye" or goes. The listener stands before the constructor returns, so a
 * client can connect at once, even before the thread accepts.
 */
#include "support/loopback_websocket.h"

#include <thread>
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

namespace Testing {

namespace {

using boost::asio::ip::tcp;
namespace websocket = boost::beast::websocket;

constexpr std::uint16_t FarewellCode = 4000;

// Ends by throwing when the client goes away.
void Echo(websocket::stream<tcp::socket&, false> client) {
    client.accept();
    // A read appends to the buffer, so it is cleared after each echo: "a" and then "b" would
    // otherwise come back as "a" and "ab".
    for (boost::beast::flat_buffer message;; message.clear()) {
        client.read(message);
        if (boost::beast::buffers_to_string(message.data()) == "bye") break;
        client.write(message.data());
    }
    client.close({static_cast<websocket::close_code>(FarewellCode), "asked to"});
}

} // namespace

struct LoopbackWebSocket::State {
    boost::asio::io_context Io;
    tcp::acceptor Acceptor{Io, {boost::asio::ip::address_v4::loopback(), 0}};
    // Declared last and so destroyed first: its destructor joins the thread while the acceptor and
    // the context are still there.
    std::jthread Thread;
};

LoopbackWebSocket::LoopbackWebSocket() : _state(std::make_unique<State>()) {
    _state->Thread = std::jthread([&acceptor = _state->Acceptor] {
        try {
            tcp::socket socket = acceptor.accept();
            Echo(websocket::stream<tcp::socket&, false>(socket));
        } catch (const boost::system::system_error&) {
            // The client has gone, or never came.
        }
    });
}

// The client must be gone by now.
LoopbackWebSocket::~LoopbackWebSocket() { shutdown(_state->Acceptor.native_handle(), SHUT_RDWR); }

std::string LoopbackWebSocket::Url() const {
    return "ws://127.0.0.1:" + std::to_string(_state->Acceptor.local_endpoint().port()) + "/echo";
}

} // namespace Testing
